#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace testsupport
{
// What the X server shows of a window on the desktop: the pixels of its
// native window, as an RGB image of the window's size. Empty when the
// component has no window of its own.
juce::Image grabWindowFromScreen(juce::Component& window);

// The 32-bit items of a property of the component's native window, as the
// display server holds them; empty when it has none.
std::vector<juce::uint32> readWindowProperty(juce::Component& window, const char* propertyName);

// The window painted afresh, the way the screen must show it.
juce::Image paintAfresh(juce::Component& window);

// How many pixels of two pictures of the same size differ by more than
// tolerance (by default a step of rounding) in any colour; every pixel when
// the sizes differ.
int countDifferingPixels(const juce::Image& first, const juce::Image& second, int tolerance = 2);
} // namespace testsupport
