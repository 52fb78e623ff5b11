#include <gtest/gtest.h>

#include "ui/tuningeditor/KeyboardPictures.h"

// The octave guides are drawn over the tuning page's large keyboard: every
// marker pixel must land on the key of its own note class in the page
// background, and the page-cell markers on their keys in the cell keyboard.
namespace
{
constexpr bool isBlack[12] = { false, true, false, true, false, false, true, false, true, false, true, false };

// Page geometry: the background is drawn at half size from page (113, 0)
// (1090 x 696 into 545 x 348), the octave guides from (113, 163) (900 x 372
// into 450 x 186). Both pictures are at twice the page resolution, so a
// marker pixel (x, y) lies over background pixel (x, y + 2 x 163).
constexpr int guideOffsetInBackground = 2 * 163;

bool looksLikeWhiteKey(juce::Colour c)
{
    return c.getAlpha() > 200 && c.getBrightness() > 0.75f;
}

bool looksLikeBlackKey(juce::Colour c)
{
    return c.getAlpha() > 200 && c.getBrightness() < 0.35f;
}

struct MarkerCoverage
{
    int markerPixels = 0;
    int onOwnKey = 0;
    juce::Rectangle<int> bounds;
};

MarkerCoverage coverage(const juce::Image& marker, const juce::Image& keyboard, int yOffset, bool black, float scale)
{
    MarkerCoverage result;
    for (int y = 0; y < marker.getHeight(); ++y)
        for (int x = 0; x < marker.getWidth(); ++x)
        {
            if (marker.getPixelAt(x, y).getAlpha() < 128)
                continue;
            ++result.markerPixels;
            result.bounds = result.bounds.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1)
                                                    : result.bounds.getUnion({ x, y, 1, 1 });
            const auto key = keyboard.getPixelAt((int) (x * scale), (int) (y * scale) + yOffset);
            if (black ? looksLikeBlackKey(key) : looksLikeWhiteKey(key))
                ++result.onOwnKey;
        }
    return result;
}
} // namespace

TEST(KeyboardPictures, AreShippedInTheirSizes)
{
    x58316_ui::KeyboardPictures pictures;
    struct Expected
    {
        const juce::Image& image;
        int width, height;
    };
    const Expected expected[] = { { pictures.octave, 42, 16 },           { pictures.lastOctave, 42, 16 },
                                  { pictures.lastNoteMarker, 84, 32 },   { pictures.pageBackground, 1090, 696 },
                                  { pictures.paneTexture, 2160, 458 } };
    for (const auto& e : expected)
    {
        ASSERT_TRUE(e.image.isValid());
        EXPECT_EQ(e.image.getWidth(), e.width);
        EXPECT_EQ(e.image.getHeight(), e.height);
    }
    for (int c = 0; c < 12; ++c)
    {
        ASSERT_TRUE(pictures.noteMarkers[c].isValid()) << c;
        EXPECT_EQ(pictures.noteMarkers[c].getBounds(), juce::Rectangle<int>(0, 0, 84, 32)) << c;
        ASSERT_TRUE(pictures.octaveMarkers[c].isValid()) << c;
        EXPECT_EQ(pictures.octaveMarkers[c].getBounds(), juce::Rectangle<int>(0, 0, 900, 372)) << c;
    }
}

TEST(KeyboardPictures, OctaveGuideMarkersSitOnTheirKeysOfThePageKeyboard)
{
    x58316_ui::KeyboardPictures pictures;
    int previousLeft = -1;
    for (int c = 0; c < 12; ++c)
    {
        SCOPED_TRACE(c);
        const auto m = coverage(pictures.octaveMarkers[c], pictures.pageBackground, guideOffsetInBackground,
                                isBlack[c], 1.0f);
        ASSERT_GT(m.markerPixels, 1000) << "a marker fills a key";
        EXPECT_EQ(m.onOwnKey, m.markerPixels) << "every marker pixel covers its own key";
        EXPECT_GT(m.bounds.getX(), previousLeft) << "keys run left to right from C to B";
        previousLeft = m.bounds.getX();
        // The widths the page's sliders are laid out for, in page pixels.
        EXPECT_NEAR(m.bounds.getWidth() / 2.0, isBlack[c] ? 38.0 : 61.0, 4.0);
    }
}

TEST(KeyboardPictures, PageCellMarkersSitOnTheirKeysOfTheCellKeyboard)
{
    x58316_ui::KeyboardPictures pictures;
    for (int c = 0; c < 12; ++c)
    {
        SCOPED_TRACE(c);
        // The cell keyboard is grey: its white keys are lighter than its black ones.
        int onWhite = 0, onBlack = 0, total = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 84; ++x)
                if (pictures.noteMarkers[c].getPixelAt(x, y).getAlpha() >= 128)
                {
                    ++total;
                    const auto key = pictures.octave.getPixelAt(x / 2, y / 2);
                    (key.getBrightness() > 0.5f ? onWhite : onBlack) += key.getAlpha() > 128 ? 1 : 0;
                }
        ASSERT_GT(total, 20);
        // Edge pixels of keys at half-pixel positions are blended; the rest
        // must lie on the key.
        EXPECT_GE(isBlack[c] ? onBlack : onWhite, total * 9 / 10);
    }

    // Note 127 is the G of the last cell, which ends after G.
    for (int y = 0; y < 16; ++y)
        for (int x = 31; x < 42; ++x)
            ASSERT_EQ(pictures.lastOctave.getPixelAt(x, y).getAlpha(), 0) << x << "," << y;
    int onG = 0, total = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 84; ++x)
            if (pictures.lastNoteMarker.getPixelAt(x, y).getAlpha() >= 128)
            {
                ++total;
                onG += (x >= 48 && x < 60) ? 1 : 0;
            }
    EXPECT_GT(total, 100) << "the whole G key, uncut by a G#";
    EXPECT_EQ(onG, total);
}
