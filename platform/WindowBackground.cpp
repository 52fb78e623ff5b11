/*
 * Sets an X window's background to a colour so that the display server itself paints areas the
 * application has not drawn. fillUnpaintedAreasWith reads the window's visual and depth under the
 * framework's X lock, then turns the colour into a pixel with trueColourPixel, which spreads each
 * 8-bit channel over its mask through channelBits.
 */
#include "platform/FrameworkX11Window.h"

#include "platform/WindowBackground.h"

namespace platform
{
namespace
{
// An 8-bit channel value spread over the bits of mask.
unsigned long channelBits(juce::uint8 value, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    // Ends because mask is nonzero.
    while (((mask >> shift) & 1UL) == 0)
        ++shift;
    int width = 0;
    while (((mask >> (shift + width)) & 1UL) != 0)
        ++width;
    const unsigned long maximum = (width >= 64) ? ~0UL : ((1UL << width) - 1UL);
    // Rounds to the nearest level: a 5-bit mask 0xf800 gives maximum 31, and value 128 gives
    // (3968+127)/255 = 16.
    const unsigned long scaled = (value * maximum + 127UL) / 255UL;
    return (scaled << shift) & mask;
}
} // namespace

unsigned long trueColourPixel(juce::Colour colour, unsigned long redMask, unsigned long greenMask,
                              unsigned long blueMask, int depth)
{
    if (redMask == 0 || greenMask == 0 || blueMask == 0 || depth <= 0 || depth > 32)
        return 0;
    const unsigned long depthMask = (depth == 32) ? 0xffffffffUL : ((1UL << depth) - 1UL);
    // With depth 32 and masks covering the low 24 bits, this is 0xff000000.
    const unsigned long unused = depthMask & ~(redMask | greenMask | blueMask);
    return channelBits(colour.getRed(), redMask) | channelBits(colour.getGreen(), greenMask)
           | channelBits(colour.getBlue(), blueMask) | unused;
}

void fillUnpaintedAreasWith(juce::Component& window, juce::Colour colour)
{
    const auto native = frameworkX11WindowOf(window.getPeer());
    if (!native)
        return;
    auto* display = native->display;
    const auto handle = native->window;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    XWindowAttributes attributes {};
    if (XGetWindowAttributes(display, handle, &attributes) == 0 || attributes.visual == nullptr
        || attributes.visual->c_class != TrueColor)
        return;
    XSetWindowBackground(display, handle,
                         trueColourPixel(colour, attributes.visual->red_mask, attributes.visual->green_mask,
                                         attributes.visual->blue_mask, attributes.depth));
    // Setting the background changes only later exposures; clearing repaints the window now.
    XClearWindow(display, handle);
    XFlush(display);
}
} // namespace platform
