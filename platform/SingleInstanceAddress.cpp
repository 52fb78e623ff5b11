#include "platform/SingleInstanceAddress.h"

#include <cstdlib>
#include <cstring>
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
} // namespace

SingleInstanceAddress singleInstanceAddressFor(const juce::File& preferencesFolder)
{
    const auto digest = juce::String::toHexString(
        static_cast<juce::int64>(preferencesFolder.getFullPathName().hashCode64()));
    const auto name = ("szo-instance-" + digest).toStdString();

    SingleInstanceAddress result;
    result.address.sun_family = AF_UNIX;
    const auto runtimeFolder = privateRuntimeFolder();
    const auto filePath = runtimeFolder + "/" + name + ".socket";
    if (!runtimeFolder.empty() && filePath.size() < sizeof(result.address.sun_path))
    {
        std::memcpy(result.address.sun_path, filePath.c_str(), filePath.size() + 1);
        result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + filePath.size() + 1);
        result.filePath = filePath;
        return result;
    }

    // Abstract: a leading NUL, no file to clean up after a crash.
    result.address.sun_path[0] = '\0';
    std::memcpy(result.address.sun_path + 1, name.data(), name.size());
    result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return result;
}
} // namespace platform
