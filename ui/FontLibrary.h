#pragma once

#include <juce_graphics/juce_graphics.h>
#include <juce_events/juce_events.h>

#include <map>

#include "application/Singleton.h"

namespace ui
{
// The named fonts of the program: components ask for a font by key instead
// of building one. Every font is the registry's one typeface at one of six
// sizes. Message thread only.
class FontLibrary : public Singleton<FontLibrary>, public juce::DeletedAtShutdown
{
public:
    // The typeface the program is designed for; used when it is installed.
    static const juce::String designTypefaceName; // "Arial Unicode MS"

    // The size slots, in points: 12, 14, 16, 18, 20, 22.
    static constexpr int numSizeSlots = 6;
    static float getSizeSlot(int slot);

    // The design typeface, or its installed fallback; default font at 18 points.
    FontLibrary();

    // Uses wantedName when it is installed, or else one installed fallback
    // (one covering Japanese when needsJapanese is set). Fonts registered
    // earlier keep their typeface.
    void useTypeface(const juce::String& wantedName, bool needsJapanese);
    const juce::String& getTypefaceName() const noexcept { return typefaceName; }

    // The registry's typeface at the given size, plain style.
    juce::Font makeFont(float points) const;

    void setDefaultFont(const juce::Font& font) { defaultFont = font; }
    const juce::Font& getDefaultFont() const noexcept { return defaultFont; }

    // Registers font under key unless the key is registered already (the
    // first registration wins).
    void addFont(const juce::String& key, const juce::Font& font);

    // A copy of the font registered under key; for an unknown key, prints
    // "not found font..." and gives the default font.
    juce::Font getFont(const juce::String& key) const;

    // Sets the height of the font registered under key; for an unknown key,
    // prints "not found font..." and changes nothing. Fonts handed out
    // before keep their height.
    void setFontHeight(const juce::String& key, int height);

    bool hasFont(const juce::String& key) const { return fonts.find(key) != fonts.end(); }

private:
    static void reportMissingFont();

    juce::String typefaceName;
    juce::Font defaultFont;
    std::map<juce::String, juce::Font> fonts;
};
} // namespace ui
