/*
 * Draws the program table's scrollbars and header background in fixed colours. Each arrow button
 * is a filled, outlined triangle that makeArrow builds from fractions of the button size. The
 * scrollbar is painted as a background, a rounded slot filled twice with gradients, then the
 * thumb, a shading pass clipped to one half of the bar, and a thin outline.
 */
#include "ui/programlist/ProgramListLookAndFeel.h"

namespace x58316_ui
{
// Example: a 16 by 16 button pointing down (2) gives corners (8, 12.8), (1.6, 4.8) and (14.4,
// 4.8), a triangle with its tip at the bottom.
juce::Path ProgramListLookAndFeel::makeArrow(float w, float h, int buttonDirection)
{
    // Corners as fractions of the button's width and height.
    static constexpr float corners[4][6] = {
        { 0.5f, 0.2f, 0.1f, 0.7f, 0.9f, 0.7f }, // up
        { 0.8f, 0.5f, 0.3f, 0.1f, 0.3f, 0.9f }, // right
        { 0.5f, 0.8f, 0.1f, 0.3f, 0.9f, 0.3f }, // down
        { 0.2f, 0.5f, 0.7f, 0.1f, 0.7f, 0.9f }, // left
    };
    juce::Path arrow;
    // A direction outside 0 to 3 would index past the table; it gets an empty path instead, and
    // the button draws nothing.
    if (buttonDirection < 0 || buttonDirection > 3)
        return arrow;
    const auto* c = corners[buttonDirection];
    arrow.addTriangle(w * c[0], h * c[1], w * c[2], h * c[3], w * c[4], h * c[5]);
    return arrow;
}

void ProgramListLookAndFeel::drawScrollbarButton(juce::Graphics& g, juce::ScrollBar&, int width, int height,
                                                 int buttonDirection, bool, bool, bool isButtonDown)
{
    const auto arrow = makeArrow((float) width, (float) height, buttonDirection);
    const juce::Colour fill(buttonColour);
    // A pressed button is filled with a colour contrasting with the fill by 0.2; hovering changes
    // nothing.
    g.setColour(isButtonDown ? fill.contrasting(0.2f) : fill);
    g.fillPath(arrow);
    g.setColour(juce::Colour(buttonOutlineColour));
    g.strokePath(arrow, juce::PathStrokeType(0.5f));
}

void ProgramListLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width,
                                           int height, bool isScrollbarVertical, int thumbStartPosition,
                                           int thumbSize, bool, bool)
{
    g.fillAll(juce::Colour(scrollbarBackgroundColour));

    // Bars 15 pixels thick or thinner get no slot indent, and the thumb sits one pixel inside the
    // slot. Example: a vertical bar 12 wide gives a thumb 10 wide with corner radius 5.
    const float slotIndent = juce::jmin(width, height) > 15 ? 1.0f : 0.0f;
    const float thumbIndent = slotIndent + 1.0f;
    const float fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;

    juce::Path slot, thumb;
    float gx1 = 0.0f, gy1 = 0.0f, gx2 = 0.0f, gy2 = 0.0f;
    if (isScrollbarVertical)
    {
        slot.addRoundedRectangle(fx + slotIndent, fy + slotIndent, fw - 2 * slotIndent, fh - 2 * slotIndent,
                                 (fw - 2 * slotIndent) * 0.5f);
        // A thumbSize of 0 leaves the thumb path empty, so every later fill and stroke of the
        // thumb draws nothing.
        if (thumbSize > 0)
            thumb.addRoundedRectangle(fx + thumbIndent, (float) thumbStartPosition + thumbIndent,
                                      fw - 2 * thumbIndent, (float) thumbSize - 2 * thumbIndent,
                                      (fw - 2 * thumbIndent) * 0.5f);
        gx1 = fx;
        gx2 = fx + fw * 0.7f;
    }
    else
    {
        slot.addRoundedRectangle(fx + slotIndent, fy + slotIndent, fw - 2 * slotIndent, fh - 2 * slotIndent,
                                 (fh - 2 * slotIndent) * 0.5f);
        if (thumbSize > 0)
            thumb.addRoundedRectangle((float) thumbStartPosition + thumbIndent, fy + thumbIndent,
                                      (float) thumbSize - 2 * thumbIndent, fh - 2 * thumbIndent,
                                      (fh - 2 * thumbIndent) * 0.5f);
        gy1 = fy;
        gy2 = fy + fh * 0.7f;
    }

    const juce::Colour thumbFill(thumbColour);
    juce::Colour track1, track2;
    // A track colour set on this scrollbar or on the look and feel is used for the whole slot;
    // otherwise the slot gradient is made from two overlays on the thumb colour.
    if (scrollbar.isColourSpecified(juce::ScrollBar::trackColourId) || isColourSpecified(juce::ScrollBar::trackColourId))
        track1 = track2 = scrollbar.findColour(juce::ScrollBar::trackColourId);
    else
    {
        track1 = thumbFill.overlaidWith(juce::Colour(0x44000000));
        track2 = thumbFill.overlaidWith(juce::Colour(0x19000000));
    }
    g.setGradientFill(juce::ColourGradient(track1, gx1, gy1, track2, gx2, gy2, false));
    g.fillPath(slot);

    // The second pass shades from 60 percent of the bar's thickness to its far edge; these same
    // end points are reused for the thumb's shading below.
    if (isScrollbarVertical)
    {
        gx1 = fx + fw * 0.6f;
        gx2 = fx + fw;
    }
    else
    {
        gy1 = fy + fh * 0.6f;
        gy2 = fy + fh;
    }
    g.setGradientFill(juce::ColourGradient(juce::Colours::transparentBlack, gx1, gy1, juce::Colour(0x19000000),
                                           gx2, gy2, false));
    g.fillPath(slot);

    g.setColour(thumbFill);
    g.fillPath(thumb);

    g.setGradientFill(juce::ColourGradient(juce::Colour(0x10000000), gx1, gy1, juce::Colours::transparentBlack,
                                           gx2, gy2, false));
    {
        // The clip is restored when this block ends, so the outline stroked next covers the whole
        // thumb.
        juce::Graphics::ScopedSaveState state(g);
        if (isScrollbarVertical)
            g.reduceClipRegion(x + width / 2, y, width, height);
        else
            g.reduceClipRegion(x, y + height / 2, width, height);
        g.fillPath(thumb);
    }

    g.setColour(juce::Colour(0x4c000000));
    g.strokePath(thumb, juce::PathStrokeType(0.4f));
}

void ProgramListLookAndFeel::drawTableHeaderBackground(juce::Graphics& g, juce::TableHeaderComponent& header)
{
    g.setColour(juce::Colour(headerBackgroundColour));
    g.fillRect(header.getLocalBounds());
}
} // namespace x58316_ui
