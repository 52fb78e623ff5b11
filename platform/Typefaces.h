#pragma once

#include <juce_graphics/juce_graphics.h>

namespace platform
{
// The typeface to use in place of wantedName: wantedName itself when it is
// among the installed names; otherwise the first installed of the preferred
// fallbacks (sans-serif faces that cover Latin, or Japanese as well when
// needsJapanese is set); otherwise the first installed name; otherwise the
// framework's default sans-serif placeholder. A typeface that is named but
// not installed would draw no text at all, so the result is always one that
// exists.
juce::String chooseTypefaceName(const juce::String& wantedName, bool needsJapanese,
                                const juce::StringArray& installedNames);

// chooseTypefaceName with the typefaces installed on this system.
juce::String chooseInstalledTypefaceName(const juce::String& wantedName, bool needsJapanese);
} // namespace platform
