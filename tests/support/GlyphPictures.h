#pragma once

#include <juce_graphics/juce_graphics.h>

#include "support/ScreenPicture.h"

namespace testsupport
{
// Black text on white, at the left of a picture wide enough for a few glyphs.
inline juce::Image pictureOfText(const juce::Font& font, const juce::String& text)
{
    const int height = (int) std::ceil(font.getHeight() * 2.0f);
    juce::Image picture(juce::Image::RGB, height * 4, height, true);
    juce::Graphics g(picture);
    g.fillAll(juce::Colours::white);
    g.setColour(juce::Colours::black);
    g.setFont(font);
    g.drawSingleLineText(text, height / 4, (int) (font.getHeight() * 1.5f));
    return picture;
}

// A difference in any colour channel beyond what anti-aliasing moves: a
// glyph drawn, not an edge drawn a little otherwise.
constexpr int clearColourDifference = 48;

// U+10FFFF is a noncharacter: no typeface has a glyph for it, so what a font
// draws for it is the font's missing-glyph box (or nothing).
inline juce::String codePointNoTypefaceHas()
{
    return juce::String::charToString((juce::juce_wchar) 0x10ffff);
}

// Whether the font draws text as glyphs a reader sees: something is drawn,
// and it is not what the font draws for a code point it lacks.
inline bool drawsOwnGlyph(const juce::Font& font, const juce::String& text)
{
    const auto drawn = pictureOfText(font, text);
    const auto empty = pictureOfText(font, {});
    const auto missing = pictureOfText(font, codePointNoTypefaceHas());
    return countDifferingPixels(drawn, empty, clearColourDifference) > 0
           && countDifferingPixels(drawn, missing, clearColourDifference) > 0;
}
} // namespace testsupport
