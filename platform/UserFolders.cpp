#include "platform/UserFolders.h"

#include "platform/FileNameResolution.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace platform
{
namespace
{
// An absolute folder name from outside, resolved as the system resolves it,
// or nothing when the bytes are not one (not absolute, not strictly
// well-formed UTF-8): a folder named by broken bytes is not used at all,
// rather than a different folder made from them.
std::optional<juce::File> folderNamedBy(const char* bytes)
{
    if (bytes == nullptr)
        return std::nullopt;
    return resolveFileName(bytes, std::strlen(bytes));
}
} // namespace

juce::File getUserPreferencesFolder()
{
    if (const auto configHome = folderNamedBy(std::getenv("XDG_CONFIG_HOME")))
        return *configHome;
    return getUserHomeFolder().getChildFile(".config");
}

juce::File getUserHomeFolder()
{
    auto home = folderNamedBy(std::getenv("HOME"));
    if (!home)
        if (const auto* account = ::getpwuid(::getuid()))
            home = folderNamedBy(account->pw_dir);
    return home.value_or(juce::File("/"));
}
} // namespace platform
