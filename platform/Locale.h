#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// The user's language code from the environment: the first non-empty of
// LC_ALL, LC_MESSAGES and LANG, cut at the first '_', '.' or '@' ("ja" for
// "ja_JP.UTF-8"). Empty when none is set.
juce::String getLanguageCode();

// The language part of a locale name such as "ja_JP.UTF-8" or "de@euro".
juce::String languageCodeOfLocaleName(const juce::String& localeName);
} // namespace platform
