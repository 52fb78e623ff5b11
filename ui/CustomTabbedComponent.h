#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// The main window's tabs at the top; every tab change is stored in
// ui::SelectedTabStatus for the pages that follow it.
class CustomTabbedComponent : public juce::TabbedComponent
{
public:
    CustomTabbedComponent() : juce::TabbedComponent(juce::TabbedButtonBar::TabsAtTop) {}

    void currentTabChanged(int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
};
} // namespace ui
