#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "application/Singleton.h"

namespace x58316_ui
{
// Owns the application's tooltip window while the main window exists.
class TooltipWindowManager : public Singleton<TooltipWindowManager>, public juce::DeletedAtShutdown
{
public:
    static constexpr int tooltipDelayMs = 700;

    // Creates the tooltip window unless there is one.
    void createTooltipWindow();
    void deleteTooltipWindow() { tooltipWindow.reset(); }
    juce::TooltipWindow* getTooltipWindow() const noexcept { return tooltipWindow.get(); }

private:
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
};
} // namespace x58316_ui
