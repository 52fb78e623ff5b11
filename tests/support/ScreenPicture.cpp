/*
 * Test helpers that compare what the X server shows with what the framework paints. The two X
 * helpers find the component's native window, take the framework's X lock and query the server on
 * the framework's connection. They return an empty result when the component has no native window.
 * paintAfresh and countDifferingPixels supply a reference picture and a tolerant comparison.
 */
#include "platform/FrameworkX11Window.h"

#include "support/ScreenPicture.h"

#include <cstdlib>

namespace testsupport
{
juce::Image grabWindowFromScreen(juce::Component& window)
{
    const auto native = platform::frameworkX11WindowOf(window.getPeer());
    if (!native)
        return {};

    auto* display = native->display;
    auto* x11 = juce::X11Symbols::getInstance();
    const int width = window.getWidth();
    const int height = window.getHeight();
    juce::Image picture(juce::Image::RGB, width, height, true);

    juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* image = x11->xGetImage(display, native->window, 0, 0, (unsigned int) width,
                                 (unsigned int) height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    // Only 32-bit pixels are converted; an image of any other depth gives an empty picture.
    if (image->bits_per_pixel == 32)
    {
        juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Rows start bytes_per_line apart, which may be more than width * 4, so each row
                // is found in bytes before stepping by whole pixels.
                const auto* source = reinterpret_cast<const juce::uint32*>(image->data + y * image->bytes_per_line) + x;
                const auto value = *source;
                pixels.setPixelColour(x, y,
                                      juce::Colour((juce::uint8) ((value & image->red_mask) >> 16),
                                                   (juce::uint8) ((value & image->green_mask) >> 8),
                                                   (juce::uint8) (value & image->blue_mask)));
            }
    }
    else
    {
        picture = {};
    }
    x11->xDestroyImage(image);
    return picture;
}

std::vector<juce::uint32> readWindowProperty(juce::Component& window, const char* propertyName)
{
    const auto native = platform::frameworkX11WindowOf(window.getPeer());
    if (!native)
        return {};
    auto* display = native->display;
    auto* x11 = juce::X11Symbols::getInstance();

    juce::XWindowSystemUtilities::ScopedXLock lock;
    // Passing True only looks the atom up, so a name the server has never interned gives an empty
    // result.
    const auto property = x11->xInternAtom(display, propertyName, True);
    if (property == None)
        return {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<juce::uint32> items;
    if (x11->xGetWindowProperty(display, native->window, property, 0, 1 << 24, False,
                                AnyPropertyType, &type, &format, &count, &remaining, &data)
            == Success
        && data != nullptr && format == 32)
    {
        // Xlib hands 32-bit items over as longs.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i)
            items.push_back((juce::uint32) values[i]);
    }
    if (data != nullptr)
        x11->xFree(data);
    return items;
}

juce::Image paintAfresh(juce::Component& window)
{
    // Converted to RGB so that it has the same format as grabWindowFromScreen's picture and can be
    // compared pixel for pixel.
    return window.createComponentSnapshot(window.getLocalBounds(), true, 1.0f)
        .convertedToFormat(juce::Image::RGB);
}

int countDifferingPixels(const juce::Image& first, const juce::Image& second, int tolerance)
{
    // Different sizes count every pixel of the larger picture: 10x10 against 20x5 gives 100. The
    // result is at least 1, so two mismatched empty pictures never read as equal.
    if (first.getBounds() != second.getBounds())
        return juce::jmax(first.getWidth() * first.getHeight(), second.getWidth() * second.getHeight(), 1);

    int count = 0;
    for (int y = 0; y < first.getHeight(); ++y)
        for (int x = 0; x < first.getWidth(); ++x)
        {
            const auto a = first.getPixelAt(x, y);
            const auto b = second.getPixelAt(x, y);
            // A pixel counts once if any channel differs by more than tolerance: with 2, red 200
            // against 203 counts, but 200 against 202 does not.
            if (std::abs(a.getRed() - b.getRed()) > tolerance || std::abs(a.getGreen() - b.getGreen()) > tolerance
                || std::abs(a.getBlue() - b.getBlue()) > tolerance)
                ++count;
        }
    return count;
}
} // namespace testsupport
