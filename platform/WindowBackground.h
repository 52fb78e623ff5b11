#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{
// The pixel value of colour in a TrueColor visual with these channel masks;
// the bits no channel uses (an alpha channel's) are all set, so the colour
// is opaque. 0 for a mask set that is not TrueColor-like.
unsigned long trueColourPixel(juce::Colour colour, unsigned long redMask, unsigned long greenMask,
                              unsigned long blueMask, int depth);

// Has the display server itself fill the window's native area with colour
// wherever the application has not drawn yet, and sends the requests waiting
// in the connection's buffer. A window shown before the application's first
// paint then shows its colour, not what was on the screen beneath, under a
// window manager as without one. Message thread; does nothing for a
// component that has no native window.
void fillUnpaintedAreasWith(juce::Component& window, juce::Colour colour);
} // namespace platform
