/*
 * Decides whether the document counts as edited by comparing the undo history's current position
 * with the position last marked as saved. setEdited schedules a listener notification only when
 * the flag really changes, and handleAsyncUpdate delivers whatever value holds at delivery.
 */
#include "application/DataEditStatus.h"

namespace application
{
DataEditStatus::~DataEditStatus()
{
    // Stops a pending delivery from running on a destroyed object.
    cancelPendingUpdate();
}

void DataEditStatus::setEdited(bool newEdited)
{
    if (edited == newEdited)
        return;

    edited = newEdited;
    triggerAsyncUpdate();
}

void DataEditStatus::markSaved()
{
    markSavedAt(historyPosition);
}

void DataEditStatus::markSavedAt(HistoryPosition position)
{
    savedPosition = position;
    setEdited(historyPosition != savedPosition);
}

void DataEditStatus::historyMovedTo(HistoryPosition position)
{
    historyPosition = position;
    setEdited(historyPosition != savedPosition);
}

void DataEditStatus::handleAsyncUpdate()
{
    const bool current = edited;
    notifyListeners([&](DataEditStatusListener& listener) { listener.dataEditStatusChanged(current); });
}
} // namespace application
