#pragma once

#include <juce_core/juce_core.h>

namespace x58316_application
{
// Start-up: the language from the locale.
void initialiseLanguage();

// Start-up, once the language is set and before anything draws or measures a
// text: the registry's typeface (the design typeface, or an installed
// fallback that covers the language), the default font at 16 points, the
// language model's font name, and the framework's default sans-serif
// typeface.
void initialiseFonts();

// Both of the above, in order.
void initialiseLanguageAndFonts();

// Registers the program's named fonts, each the registry's typeface at its
// size (the first registration of a key wins).
void registerApplicationFonts();

// The keys of the ten fonts whose height follows the program list's row height.
const juce::StringArray& getProgramListFontKeys();

// Sets the list fonts to the row height "ProgramListHeight" (kept within 20
// to 40) times 0.6, truncated, and announces a preferences change.
void applyProgramListFontHeight();
} // namespace x58316_application
