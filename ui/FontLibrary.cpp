/*
 * Keeps a map of named fonts that are all built from one chosen typeface, and hands out copies by
 * key. An unknown key prints a message and gives the default font instead. The constructor chooses
 * the typeface before it builds the default font, because makeFont reads typefaceName.
 */
#include "ui/FontLibrary.h"

#include <cstdio>

#include "platform/Typefaces.h"

namespace ui
{
const juce::String FontLibrary::designTypefaceName { "Arial Unicode MS" };

float FontLibrary::getSizeSlot(int slot)
{
    static const float slots[numSizeSlots] = { 12.0f, 14.0f, 16.0f, 18.0f, 20.0f, 22.0f };
    // An out-of-range slot is clamped rather than rejected: slot 9 gives 22 points and slot -1
    // gives 12.
    return slots[juce::jlimit(0, numSizeSlots - 1, slot)];
}

FontLibrary::FontLibrary()
{
    useTypeface(designTypefaceName, false);
    // This must come after useTypeface, which sets the name makeFont uses. Slot 3 is 18 points.
    defaultFont = makeFont(getSizeSlot(3));
}

void FontLibrary::useTypeface(const juce::String& wantedName, bool needsJapanese)
{
    typefaceName = platform::chooseInstalledTypefaceName(wantedName, needsJapanese);
}

juce::Font FontLibrary::makeFont(float points) const
{
    return juce::Font(typefaceName, points, juce::Font::plain);
}

void FontLibrary::addFont(const juce::String& key, const juce::Font& font)
{
    // emplace leaves an existing entry untouched, so a second addFont with the same key changes
    // nothing.
    fonts.emplace(key, font);
}

juce::Font FontLibrary::getFont(const juce::String& key) const
{
    const auto found = fonts.find(key);
    if (found == fonts.end())
    {
        reportMissingFont();
        return defaultFont;
    }
    return found->second;
}

void FontLibrary::setFontHeight(const juce::String& key, int height)
{
    const auto found = fonts.find(key);
    if (found == fonts.end())
    {
        reportMissingFont();
        return;
    }
    found->second.setHeight((float) height);
}

void FontLibrary::reportMissingFont()
{
    std::printf("not found font...\n");
    // The message is flushed at once, so it shows up even when stdout is buffered.
    std::fflush(stdout);
}
} // namespace ui
