#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace x58316_debug
{
// The empty white window of debug mode, titled "Debug Window", with only a
// close button. Pressing it asks the manager to delete the window later.
class DebugWindow : public juce::DocumentWindow
{
public:
    DebugWindow();
    ~DebugWindow() override;

    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE(DebugWindow)
};
} // namespace x58316_debug
