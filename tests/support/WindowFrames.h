#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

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

// Waits until the window manager has framed the window (and the window has
// had the time to settle where it is put after that); without a window
// manager, only lets the pending messages through.
inline void waitUntilFramed(juce::Component& window)
{
    if (isUnderWindowManager())
        pumpMessagesUntil([&window] {
            auto* peer = window.getPeer();
            return peer != nullptr && static_cast<bool>(peer->getFrameSizeIfPresent());
        });
    pumpMessages(200);
}
} // namespace testsupport
