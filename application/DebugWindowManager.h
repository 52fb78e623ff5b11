#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "application/Singleton.h"

namespace x58316_debug
{
class DebugWindow;

// Owns the debug window while it is open. The window's close button asks
// for it to be deleted later, never inside its own callback; shut-down
// deletes a window still open. Message thread only.
class DebugWindowManager : public Singleton<DebugWindowManager>,
                           public juce::DeletedAtShutdown,
                           public juce::AsyncUpdater
{
public:
    DebugWindowManager();
    ~DebugWindowManager() override;

    // Opens the debug window unless it is open already.
    void openWindow();

    // Deletes the open window, if any (the close button's deferred step).
    void handleAsyncUpdate() override;

    DebugWindow* getWindow() const noexcept { return window.get(); }

private:
    std::unique_ptr<DebugWindow> window;
};
} // namespace x58316_debug
