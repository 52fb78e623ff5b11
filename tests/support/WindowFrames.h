#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

#include "support/DisplayServerView.h"
#include "support/MessageLoop.h"

namespace testsupport
{
// True when the tests run under a window manager (tools/with-display.sh
// --window-manager says so in the environment).
inline bool isUnderWindowManager()
{
    const char* name = std::getenv("SZO_WINDOW_MANAGER");
    return name != nullptr && *name != 0;
}

// Waits until the window manager has taken the window into its frame (the
// display server says so, and the framework knows the frame's extents), and
// lets the pending messages through; without a window manager, only the
// latter.
inline void waitUntilFramed(juce::Component& window)
{
    if (isUnderWindowManager())
    {
        DisplayServerView server;
        const bool framed = pumpMessagesUntil(
            [&window, &server] {
                auto* peer = window.getPeer();
                return peer != nullptr && peer->getFrameSizeIfPresent() && server.isFramed(nativeWindowOf(window));
            },
            60000);
        EXPECT_TRUE(framed) << "the window manager never framed the window";
    }
    pumpMessages(200);
}

// Waits until the window is shown where it stays: framed under a window
// manager, and the framework's idea of its place is where the display
// server shows it. What a user sees, and may move, is the window after that.
inline void waitUntilPlaced(juce::Component& window)
{
    waitUntilFramed(window);
    DisplayServerView server;
    EXPECT_TRUE(pumpMessagesUntil(
        [&window, &server] {
            auto* peer = window.getPeer();
            const auto shown = server.contentOf(nativeWindowOf(window));
            return peer != nullptr && shown
                   && *shown == juce::Desktop::getInstance().getDisplays().logicalToPhysical(peer->getBounds());
        },
        60000))
        << "the window was never shown where the framework has it";
}
} // namespace testsupport
