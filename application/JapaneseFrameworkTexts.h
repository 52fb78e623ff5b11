#pragma once

#include <juce_core/juce_core.h>

namespace x58316_application
{
// The framework's own texts (text-editor menu, alert buttons) in Japanese, as
// the framework's translation file text.
juce::String japaneseFrameworkTranslationText();

// Installs those texts as the framework's current translations.
void installJapaneseFrameworkTexts();
} // namespace x58316_application
