#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "application/DataEditStatus.h"
#include "application/LastSavedFileStatus.h"
#include "ui/DefaultLookAndFeel.h"
#include "platform/WindowPlace.h"

class MainComponent;

// The application's document window: the menu bar inside the window, the
// header and the two pages. Its title names the document and shows unsaved
// changes; its place (the one it has when not maximised) is stored in the
// preferences when it is deleted and restored (within its limits, on a display) when it is built again. It is
// built hidden and empty, as a frame that needs no typeface, so that it can be
// shown while the rest of the application starts; buildContent then adds the
// menu bar, the header and the pages.
class MainAppWindow : public juce::DocumentWindow,
                      public application::DataEditStatusListener,
                      public application::LastSavedFileStatusListener
{
public:
    static constexpr juce::uint32 backgroundColour = 0xffd3d3d3;
    static constexpr int menuBarHeight = 20;

    MainAppWindow();
    ~MainAppWindow() override;

    // Adds the window to the desktop at its stored place and shows it, once.
    void showFrame();
    // Adds the menu bar and the content once; the typefaces must be chosen.
    void buildContent();
    bool hasContent() const noexcept { return mainComponent != nullptr; }

    void closeButtonPressed() override;

    void dataEditStatusChanged(const bool& edited) override;
    void lastSavedFileStatusChanged(const juce::String& path) override;

    void updateTitle();

    MainComponent& getMainComponent() noexcept { return *mainComponent; }
    const platform::WindowPlace& getWindowPlace() const noexcept { return windowPlace; }

private:
    void restorePlacement();
    void recordPlacementInPreferences() const;

    x58316_ui::DefaultLookAndFeel lookAndFeel;
    MainComponent* mainComponent = nullptr; // owned as the window's content
    platform::WindowPlace windowPlace { *this };

    JUCE_DECLARE_NON_COPYABLE(MainAppWindow)
};
