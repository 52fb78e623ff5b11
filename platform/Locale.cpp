/*
 * Takes the first locale variable that is set and non-empty, decoded as outside text, and keeps
 * its part before any '_', '.' or '@'.
 */
#include "platform/Locale.h"

#include <cstdlib>

#include "platform/OutsideText.h"

namespace platform
{
juce::String languageCodeOfLocaleName(const juce::String& localeName)
{
    const int end = localeName.indexOfAnyOf("_.@");
    // With no separator, a name such as "C" stays whole.
    return end < 0 ? localeName : localeName.substring(0, end);
}

juce::String getLanguageCode()
{
    for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANG" })
    {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != 0)
            return languageCodeOfLocaleName(textFromOutsideBytes(value));
    }
    return {};
}
} // namespace platform
