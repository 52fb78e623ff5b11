#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include "application/Singleton.h"

namespace x58316_application
{
// The user's language and the typeface chosen for it, set once at start-up
// and read directly (the look and feel's menu-bar widths depend on
// isJapanese). Message thread only.
class CurrentLanguageModel : public Singleton<CurrentLanguageModel>, public juce::DeletedAtShutdown
{
public:
    // 1 for a Japanese locale, else 0.
    int isJapanese = 0;
    juce::String fontName;

    // isJapanese from the locale's language code ("ja" selects Japanese).
    void setLanguageFromLocale();
};
} // namespace x58316_application
