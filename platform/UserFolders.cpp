#include "platform/UserFolders.h"

#include <cstdlib>

namespace platform
{
juce::File getUserPreferencesFolder()
{
    if (const char* configHome = std::getenv("XDG_CONFIG_HOME"))
    {
        const juce::String path { juce::CharPointer_UTF8(configHome) };
        if (juce::File::isAbsolutePath(path))
            return juce::File(path);
    }

    if (const char* home = std::getenv("HOME"))
    {
        const juce::String path { juce::CharPointer_UTF8(home) };
        if (juce::File::isAbsolutePath(path))
            return juce::File(path).getChildFile(".config");
    }

    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".config");
}
} // namespace platform
