/*
 * Checks that a colour becomes the pixel value a true-colour visual expects from its channel masks
 * and depth. The cases cover RGB, BGR, 5-6-5, 32-bit and channel-less layouts, and the test walks
 * them one by one.
 */
#include <gtest/gtest.h>

#include "platform/WindowBackground.h"

namespace
{
struct PixelCase
{
    const char* visual;
    juce::uint32 colour;
    // Each mask marks where its channel's bits sit, so BGR's swapped masks turn 0x123456 into
    // 0x563412.
    unsigned long redMask, greenMask, blueMask;
    // At depth 32 the bits above the masks are set as well, as 0xff123456 shows.
    int depth;
    unsigned long pixel;
};

// Expected pixels worked out by hand from the channel layouts.
const PixelCase pixelCases[] = {
    { "24-bit RGB", 0xffd3d3d3, 0xff0000, 0x00ff00, 0x0000ff, 24, 0xd3d3d3 },
    { "24-bit RGB, distinct channels", 0xff123456, 0xff0000, 0x00ff00, 0x0000ff, 24, 0x123456 },
    { "32-bit ARGB: the alpha bits are set", 0xff123456, 0xff0000, 0x00ff00, 0x0000ff, 32, 0xff123456 },
    { "24-bit BGR", 0xff123456, 0x0000ff, 0x00ff00, 0xff0000, 24, 0x563412 },
    // 5-6-5: 0xd3 -> 26 of 31 and 52 of 63 (rounded); 26 << 11 | 52 << 5 | 26.
    { "16-bit 5-6-5", 0xffd3d3d3, 0xf800, 0x07e0, 0x001f, 16, (26UL << 11) | (52UL << 5) | 26UL },
    { "16-bit white", 0xffffffff, 0xf800, 0x07e0, 0x001f, 16, 0xffff },
    { "a visual without channels", 0xffd3d3d3, 0, 0, 0, 8, 0 },
};

TEST(WindowBackground, TheColourBecomesTheVisualsPixel)
{
    // Each failure names its visual.
    for (const auto& test : pixelCases)
        EXPECT_EQ(platform::trueColourPixel(juce::Colour(test.colour), test.redMask, test.greenMask, test.blueMask,
                                            test.depth),
                  test.pixel)
            << test.visual;
}
} // namespace
