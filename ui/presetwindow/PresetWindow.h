#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/WindowPlace.h"

namespace x58316_ui
{
// The preset window's frame. It stores its place (the one it has when not
// maximised) in the preferences when it is destroyed; its close button asks the preset
// window manager to close it.
class PresetWindow : public juce::DocumentWindow
{
public:
    explicit PresetWindow(const juce::String& title);
    ~PresetWindow() override;

    void closeButtonPressed() override;

    platform::WindowPlace windowPlace { *this };
};
} // namespace x58316_ui
