#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace x58316_ui
{
// The 84 characters a program name may hold: the space, the letters, the
// digits and "!?#$%&'()*+,-./:;<=>@".
extern const juce::String programNameCharacters;

// A typed name with every character outside the allowed set turned into a
// space.
struct FilteredProgramName
{
    juce::String text;
    int replacedCount = 0;

    // Nothing of the typed text survived (an empty text included).
    bool isRefused() const noexcept { return replacedCount == text.length(); }
};

FilteredProgramName filterProgramName(const juce::String& typed);

// The 12 bytes the instrument stores for a filtered name: cut to 12
// characters or padded with spaces.
std::string toStoredProgramName(const juce::String& filtered);
} // namespace x58316_ui
