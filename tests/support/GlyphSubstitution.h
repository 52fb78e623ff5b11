#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace testsupport
{
// How text is drawn: as the typeface draws it, not at all, or every glyph as
// the typeface's missing-glyph box. Layout stays the same in all three.
enum class GlyphDrawing
{
    asDesigned,
    nothing,
    missingGlyphBoxes,
};

// A typeface that measures and lays out text as the one it wraps, and draws
// its glyphs as the shared setting says.
class GlyphSubstitutingTypeface : public juce::Typeface
{
public:
    GlyphSubstitutingTypeface(juce::Typeface::Ptr typeface, std::shared_ptr<const GlyphDrawing> drawingToUse)
        : juce::Typeface(typeface->getName(), typeface->getStyle()), wrapped(std::move(typeface)),
          drawing(std::move(drawingToUse))
    {
    }

    float getAscent() const override { return wrapped->getAscent(); }
    float getDescent() const override { return wrapped->getDescent(); }
    float getHeightToPointsFactor() const override { return wrapped->getHeightToPointsFactor(); }
    float getStringWidth(const juce::String& text) override { return wrapped->getStringWidth(text); }
    void getGlyphPositions(const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& offsets) override
    {
        wrapped->getGlyphPositions(text, glyphs, offsets);
    }
    bool getOutlineForGlyph(int glyph, juce::Path& outline) override { return wrapped->getOutlineForGlyph(glyph, outline); }
    bool isHinted() const override { return wrapped->isHinted(); }

    // What the renderer fills for each glyph.
    juce::EdgeTable* getEdgeTableForGlyph(int glyph, const juce::AffineTransform& transform, float height) override
    {
        switch (*drawing)
        {
            case GlyphDrawing::nothing:
                return nullptr;
            case GlyphDrawing::missingGlyphBoxes:
                return wrapped->getEdgeTableForGlyph(missingGlyph(), transform, height);
            case GlyphDrawing::asDesigned:
                break;
        }
        return wrapped->getEdgeTableForGlyph(glyph, transform, height);
    }

private:
    // The glyph the typeface draws for U+10FFFF, a noncharacter no typeface has.
    int missingGlyph()
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        wrapped->getGlyphPositions(juce::String::charToString((juce::juce_wchar) 0x10ffff), glyphs, offsets);
        return glyphs.isEmpty() ? 0 : glyphs.getFirst();
    }

    juce::Typeface::Ptr wrapped;
    std::shared_ptr<const GlyphDrawing> drawing;
};

// Set as the framework's default look and feel before any font is used, it
// wraps every typeface the framework resolves, so that a picture of a window
// can be taken with its texts drawn, left out, or drawn as boxes.
class GlyphSubstitutingLookAndFeel : public juce::LookAndFeel_V4
{
public:
    juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override
    {
        auto typeface = juce::LookAndFeel_V4::getTypefaceForFont(font);
        if (typeface == nullptr)
            return typeface;
        return new GlyphSubstitutingTypeface(typeface, drawing);
    }

    // Takes effect at the next paint: glyphs drawn before are forgotten.
    void setGlyphDrawing(GlyphDrawing newDrawing)
    {
        *drawing = newDrawing;
        juce::Typeface::clearTypefaceCache();
    }

private:
    std::shared_ptr<GlyphDrawing> drawing = std::make_shared<GlyphDrawing>(GlyphDrawing::asDesigned);
};
} // namespace testsupport
