#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// The largest icon handed to the window manager; larger pictures are scaled
// down to it. Task bars and window lists show icons at this size or smaller.
constexpr int windowManagerIconSize = 128;

// Hands the window's icon to the window manager, which shows it in the native
// title bar, the task bar and the window list: a window with the native
// title bar draws no icon of its own, so the framework's title-bar icon
// alone is never seen. Call it when the window has its native window.
void showIconToWindowManager(juce::Component& window, const juce::Image& icon);
} // namespace ui
