#include "platform/SingleInstanceAddress.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
// The user's runtime folder when it is private: an absolute path to a folder
// this user owns that nobody else may enter.
std::string privateRuntimeFolder()
{
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    if (folder == nullptr || folder[0] != '/')
        return {};
    struct stat status {};
    if (::stat(folder, &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid()
        || (status.st_mode & 077) != 0)
        return {};
    return folder;
}

std::string instanceName(const juce::File& preferencesFolder)
{
    const auto digest = juce::String::toHexString(
        static_cast<juce::int64>(preferencesFolder.getFullPathName().hashCode64()));
    return ("szo-instance-" + digest).toStdString();
}

void setFilePath(SingleInstanceAddress& result, const std::string& path)
{
    std::memcpy(result.address.sun_path, path.c_str(), path.size() + 1);
    result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    result.filePath = path;
}

// " (the system's words)", for a refusal.
juce::String because(int error)
{
    return " (" + juce::String(std::strerror(error)) + ")";
}

juce::String octalMode(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof(text), "%04o", static_cast<unsigned>(mode & 0777));
    return text;
}

std::string throughDescriptor(int descriptor)
{
    return "/proc/self/fd/" + std::to_string(descriptor);
}

// The preferences folder's private folder, opened (never through a link)
// and checked, made first when missing; null, with the reason in refusal,
// when it cannot be used.
std::shared_ptr<const OpenFolder> openPrivateFolder(const juce::File& preferencesFolder, juce::String& refusal)
{
    const auto shown = "the folder \"" + preferencesFolder.getChildFile(privateFolderName).getFullPathName() + "\"";
    // The preferences folder is where the user's settings are, links on its
    // way included: only the last step is the program's own.
    const int parent = ::open(preferencesFolder.getFullPathName().toRawUTF8(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
    {
        refusal = "the preferences folder could not be opened" + because(errno);
        return nullptr;
    }
    const bool made = ::mkdirat(parent, privateFolderName, 0700) == 0;
    const int notMade = made ? 0 : errno;
    // A link, or anything but a folder, in its place is not opened.
    const int descriptor = ::openat(parent, privateFolderName, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int notOpened = errno;
    ::close(parent);
    if (descriptor < 0)
    {
        refusal = notMade != 0 && notMade != EEXIST                ? shown + " could not be made" + because(notMade)
                  : notOpened == ENOTDIR || notOpened == ELOOP ? shown + " is a link or no folder"
                                                                : shown + " could not be opened" + because(notOpened);
        return nullptr;
    }
    auto folder = std::make_shared<const OpenFolder>(descriptor);
    const auto path = throughDescriptor(descriptor);

    struct stat status {};
    // A folder just made has 0700 less the umask; it is checked as ours
    // before anything is changed on it.
    if (::fstat(descriptor, &status) == 0 && made && status.st_uid == ::geteuid() && (status.st_mode & 0777) != 0700)
        (void) ::chmod(path.c_str(), 0700);
    if (::fstat(descriptor, &status) != 0)
        refusal = shown + " could not be read" + because(errno);
    else if (status.st_uid != ::geteuid())
        refusal = shown + " belongs to another user";
    else if ((status.st_mode & 0777) != 0700)
        refusal = shown + " has mode " + octalMode(status.st_mode) + ", not 0700";
    if (refusal.isNotEmpty())
        return nullptr;

    // The name through the descriptor must lead to this very folder.
    struct stat reached {};
    if (::stat(path.c_str(), &reached) != 0 || reached.st_dev != status.st_dev || reached.st_ino != status.st_ino)
    {
        refusal = shown + " cannot be named through /proc/self/fd";
        return nullptr;
    }
    return folder;
}
} // namespace

OpenFolder::~OpenFolder()
{
    ::close(descriptor);
}

SingleInstanceAddress singleInstanceAddressFor(const juce::File& preferencesFolder)
{
    SingleInstanceAddress result;
    result.address.sun_family = AF_UNIX;
    const auto runtimeFolder = privateRuntimeFolder();
    const auto runtimePath = runtimeFolder + "/" + instanceName(preferencesFolder) + ".socket";
    if (!runtimeFolder.empty() && runtimePath.size() < sizeof(result.address.sun_path))
    {
        setFilePath(result, runtimePath);
        return result;
    }

    juce::String refusal;
    if (auto folder = openPrivateFolder(preferencesFolder, refusal))
    {
        setFilePath(result, throughDescriptor(folder->descriptor) + "/" + privateSocketName);
        result.privateFolder = std::move(folder);
        return result;
    }
    result = abstractSingleInstanceAddressFor(preferencesFolder);
    result.refusal = refusal;
    return result;
}

SingleInstanceAddress abstractSingleInstanceAddressFor(const juce::File& preferencesFolder)
{
    const auto name = instanceName(preferencesFolder);
    SingleInstanceAddress result;
    result.address.sun_family = AF_UNIX;
    // Abstract: a leading NUL, no file to clean up after a crash.
    result.address.sun_path[0] = '\0';
    std::memcpy(result.address.sun_path + 1, name.data(), name.size());
    result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return result;
}
} // namespace platform
