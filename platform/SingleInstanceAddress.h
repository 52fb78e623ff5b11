#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <sys/socket.h>
#include <sys/un.h>

namespace platform
{
// Where the running instance for a preferences folder listens. When
// XDG_RUNTIME_DIR names a folder that only this user can enter, a socket
// file in it, which no other user can reach or take first; otherwise a name
// in the abstract namespace, whose peers are then checked by user on both
// sides.
struct SingleInstanceAddress
{
    sockaddr_un address {};
    socklen_t length = 0;
    std::string filePath; // empty for an abstract name
};

SingleInstanceAddress singleInstanceAddressFor(const juce::File& preferencesFolder);
} // namespace platform
