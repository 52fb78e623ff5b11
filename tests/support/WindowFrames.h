#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

#include "platform/FramedWindowState.h"
#include "support/MessageLoop.h"
#include "ui/NativeFramePlacement.h"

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
        const bool framed = pumpMessagesUntil(
            [&window] {
                auto* peer = window.getPeer();
                if (peer == nullptr || !peer->getFrameSizeIfPresent())
                    return false;
                const auto state = platform::queryFramedWindowState(*peer);
                return state && state->framed;
            },
            60000);
        EXPECT_TRUE(framed) << "the window manager never framed the window";
    }
    pumpMessages(200);
}

// Waits until a window placed by its frame placement is framed and the
// placement has ended (under a window manager, it ends once the server has
// the window where it was placed): what a user sees, and may move, is the
// window after that.
inline void waitUntilPlaced(juce::Component& window, const ui::NativeFramePlacement& placement)
{
    waitUntilFramed(window);
    if (isUnderWindowManager())
        EXPECT_TRUE(pumpMessagesUntil([&placement] { return !placement.isPlacing(); }, 60000))
            << "the window was never placed";
}
} // namespace testsupport
