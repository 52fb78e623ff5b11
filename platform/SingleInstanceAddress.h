#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>

namespace platform
{
// A folder kept open, so that a name through /proc/self/fd reaches it: the
// folder checked is the folder used, whatever its path meanwhile names.
struct OpenFolder
{
    explicit OpenFolder(int descriptorToOwn) noexcept : descriptor(descriptorToOwn) {}
    ~OpenFolder();
    const int descriptor;

    JUCE_DECLARE_NON_COPYABLE(OpenFolder)
};

// Where the running instance for a preferences folder listens: a place where
// only this user can make a socket, so that no other user can take it first.
// - When XDG_RUNTIME_DIR names a folder that only this user can enter, a
//   socket file in it.
// - Otherwise a socket file in a folder of the preferences folder's own,
//   privateFolderName, that this user owns and nobody else may enter: made
//   with mode 0700 when missing, never through a link, and checked on the
//   opened folder (a folder of the user's own, not a link, mode 0700). The
//   socket is named through the open folder (/proc/self/fd/N/...), which
//   needs no room for the folder's path, however long.
// - Where that folder cannot be used (another user made it first in a
//   preferences folder others may write to, a link, another mode, or it
//   cannot be made), a name in the abstract namespace, which any local user
//   can see and take first: its peers are checked by user on both sides,
//   so that nothing reaches another user, and refusal says why.
struct SingleInstanceAddress
{
    sockaddr_un address {};
    socklen_t length = 0;
    // The socket file's name in this process (to remove it), empty for an
    // abstract name. A name through the private folder holds only while
    // this address, or a copy of it, lives.
    std::string filePath;
    // The private folder, held open while its name is used.
    std::shared_ptr<const OpenFolder> privateFolder;
    // Why the abstract name is used although the preferences folder's own
    // private folder was tried; empty otherwise.
    juce::String refusal;
};

// The folder, inside the preferences folder, that holds the socket when the
// runtime folder is not used.
constexpr const char* privateFolderName = ".instance-socket";
// The socket's name in it.
constexpr const char* privateSocketName = "socket";

// The address for the preferences folder, which must exist by now (its
// private folder is made in it).
SingleInstanceAddress singleInstanceAddressFor(const juce::File& preferencesFolder);

// The name in the abstract namespace that the preferences folder's instance
// uses when no private place can be.
SingleInstanceAddress abstractSingleInstanceAddressFor(const juce::File& preferencesFolder);
} // namespace platform
