#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace ui
{
// While the desktop's chooser program (another process) is open for a
// window of ours, that window and the others take no clicks or keys, as
// under a modal dialog of ours: an invisible part of the window that asked
// holds the framework's modal state meanwhile. A click or key on a blocked
// window brings the chooser's window forward with the keyboard focus once it
// is known (chooserShown). Nothing is blocked when no window asked. Message
// thread only.
class WaitForChooserProgram : private juce::Component
{
public:
    explicit WaitForChooserProgram(juce::Component* askingWindow);
    ~WaitForChooserProgram() override;

    void chooserShown(unsigned long window) noexcept { chooserWindow = window; }

    // The chooser's window when modal is the part that waits for it (0 while
    // the chooser shows no window); nothing when modal is another component.
    static std::optional<unsigned long> chooserWindowWaitedForBy(const juce::Component* modal) noexcept;

private:
    void inputAttemptWhenModal() override;
    bool keyPressed(const juce::KeyPress&) override;
    bool keyStateChanged(bool) override { return true; }

    unsigned long chooserWindow = 0;
    WaitForChooserProgram* outer = nullptr;

    JUCE_DECLARE_NON_COPYABLE(WaitForChooserProgram)
};
} // namespace ui
