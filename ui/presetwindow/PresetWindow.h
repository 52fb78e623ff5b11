#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/NativeFramePlacement.h"

namespace x58316_ui
{
// The preset window's frame. It remembers its last bounds and stores them in
// the preferences when it is destroyed; its close button asks the preset
// window manager to close it.
class PresetWindow : public juce::DocumentWindow
{
public:
    explicit PresetWindow(const juce::String& title);
    ~PresetWindow() override;

    void resized() override;
    void moved() override;
    void closeButtonPressed() override;

    // The bounds the window was last given (empty before the first move or
    // resize).
    juce::Rectangle<int> lastBounds;

    // Keeps the window where it was placed once a window manager frames it.
    ui::NativeFramePlacement framePlacement { *this };
};
} // namespace x58316_ui
