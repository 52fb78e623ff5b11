#include "platform/UserFolders.h"

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace platform
{
namespace
{
// An absolute path from outside, or an empty text when the bytes are not
// one: a folder named by broken bytes is not used at all, rather than a
// different folder made from them.
juce::String absolutePathFrom(const char* bytes)
{
    if (bytes == nullptr || bytes[0] != '/' || !juce::CharPointer_UTF8::isValidString(bytes, (int) std::strlen(bytes)))
        return {};
    return juce::String::fromUTF8(bytes);
}
} // namespace

juce::File getUserPreferencesFolder()
{
    const auto configHome = absolutePathFrom(std::getenv("XDG_CONFIG_HOME"));
    if (configHome.isNotEmpty())
        return juce::File(configHome);

    auto home = absolutePathFrom(std::getenv("HOME"));
    if (home.isEmpty())
        if (const auto* account = ::getpwuid(::getuid()))
            home = absolutePathFrom(account->pw_dir);
    if (home.isNotEmpty())
        return juce::File(home).getChildFile(".config");

    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".config");
}
} // namespace platform
