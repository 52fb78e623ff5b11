/*
 * Copies the selection in and triggers an async update whose callback notifies every observer.
 */
#include "ui/SelectedProgramStatus.h"

namespace ui
{
SelectedProgramStatus::SelectedProgramStatus() : selection { 0 } {}

SelectedProgramStatus::~SelectedProgramStatus()
{
    cancelPendingUpdate();
}

void SelectedProgramStatus::setSelection(const std::vector<int>& indices)
{
    // Skips self-assignment when the caller passes back the vector returned by getSelection.
    if (&indices != &selection)
        selection = indices;
    triggerAsyncUpdate();
}

void SelectedProgramStatus::handleAsyncUpdate()
{
    notifyListeners([](SelectedProgramStatusObserver& observer) { observer.selectedProgramStatusChanged(); });
}
} // namespace ui
