#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "application/Singleton.h"
#include "platform/WindowSystemEventPump.h"
#include "ui/DefaultLookAndFeel.h"

class MainAppWindow;

namespace x58316_ui
{
// Owns the main window from start-up to shut-down; deleting the window
// stores its place in the preferences.
class MainWindowManager : public Singleton<MainWindowManager>, public juce::DeletedAtShutdown
{
public:
    ~MainWindowManager() override;

    // Shows the main window as an empty frame in its background colour,
    // placed and titled, unless there is one. It needs no typeface, so it can
    // be shown before the typefaces are chosen.
    void showWindowFrame();
    // Shows the frame unless it is shown, and fills it with the menu bar and
    // the content unless they are there.
    void createWindow();
    void deleteWindow();
    MainAppWindow* getWindow() const noexcept { return window.get(); }

private:
    DefaultLookAndFeel lookAndFeel;
    // Runs while the application has its window, so nothing on screen waits
    // for the next input.
    std::unique_ptr<platform::WindowSystemEventPump> eventPump;
    std::unique_ptr<MainAppWindow> window;
};

// Decodes the pictures the header shows from its start for the window made
// next (see ui::decodeBundleImagesAhead).
void decodeMainWindowPicturesAhead();
} // namespace x58316_ui
