/*
 * Turns every change message from the application undo manager into an asynchronous dataChanged
 * call to each observer. Several changes before the next message-loop pass arrive as one
 * notification.
 */
#include "data/DataChangeBroadcaster.h"

#include "application/ApplicationUndoManager.h"

namespace data
{
DataChangeBroadcaster::DataChangeBroadcaster()
{
    application::ApplicationUndoManager::getInstance()->addChangeListener(this);
}

DataChangeBroadcaster::~DataChangeBroadcaster()
{
    // A pending notification is dropped before teardown. The undo manager may already be gone at
    // shutdown, hence the existence check before unregistering.
    cancelPendingUpdate();
    if (application::ApplicationUndoManager::hasInstance())
        application::ApplicationUndoManager::getInstance()->removeChangeListener(this);
}

void DataChangeBroadcaster::handleAsyncUpdate()
{
    notifyListeners([](DataChangeObserver& observer) { observer.dataChanged(); });
}

void DataChangeBroadcaster::changeListenerCallback(juce::ChangeBroadcaster*)
{
    triggerAsyncUpdate();
}
} // namespace data
