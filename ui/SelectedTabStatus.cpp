/*
 * Stores the tab index and name and notifies observers from an async update.
 */
#include "ui/SelectedTabStatus.h"

namespace ui
{
SelectedTabStatus::~SelectedTabStatus()
{
    // Stops a pending notification from running after destruction.
    cancelPendingUpdate();
}

void SelectedTabStatus::setCurrentTab(int index, const juce::String& name)
{
    tabIndex = index;
    tabName = name;
    triggerAsyncUpdate();
}

void SelectedTabStatus::handleAsyncUpdate()
{
    notifyListeners([](SelectedTabStatusObserver& observer) { observer.selectedTabStatusChanged(); });
}
} // namespace ui
