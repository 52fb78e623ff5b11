/*
 * Stores each tab change in the shared SelectedTabStatus so that other pages can follow the
 * selection.
 */
#include "ui/CustomTabbedComponent.h"

#include "ui/SelectedTabStatus.h"

namespace ui
{
void CustomTabbedComponent::currentTabChanged(int newCurrentTabIndex, const juce::String& newCurrentTabName)
{
    SelectedTabStatus::getInstance()->setCurrentTab(newCurrentTabIndex, newCurrentTabName);
}
} // namespace ui
