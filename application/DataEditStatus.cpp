#include "application/DataEditStatus.h"

namespace application
{
DataEditStatus::~DataEditStatus()
{
    cancelPendingUpdate();
}

void DataEditStatus::setEdited(bool newEdited)
{
    if (edited == newEdited)
        return;

    edited = newEdited;
    triggerAsyncUpdate();
}

void DataEditStatus::handleAsyncUpdate()
{
    const bool current = edited;
    notifyListeners([&](DataEditStatusListener& listener) { listener.dataEditStatusChanged(current); });
}
} // namespace application
