#pragma once

#include <juce_events/juce_events.h>

#include <memory>

#include "application/Singleton.h"
#include "ui/presetwindow/PresetWindow.h"

namespace x58316_ui
{
// Owns the preset window while it is open (at most one). "ShowPresetWindow"
// is set while a window is open and cleared only when the user closes it,
// so a window open at shut-down opens again at the next start. Message
// thread only.
class PresetWindowManager : public Singleton<PresetWindowManager>,
                            public juce::AsyncUpdater,
                            public juce::DeletedAtShutdown
{
public:
    // Deletes an open window (which stores its bounds) and leaves
    // "ShowPresetWindow" as it is.
    ~PresetWindowManager() override;

    // Opens the window at its stored place, or centred on the first run;
    // does nothing while one is open.
    void showWindow();

    // The open window (to bring it to the front), or null.
    PresetWindow* getWindow() const noexcept { return window.get(); }

    // Runs after the close button: deletes the window and clears
    // "ShowPresetWindow".
    void handleAsyncUpdate() override;

private:
    std::unique_ptr<PresetWindow> window;
};
} // namespace x58316_ui
