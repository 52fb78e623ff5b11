/*
 * Delivers the merged change callback to the registered observers through notifyListeners.
 */
#include "data/PresetDataChangeBroadcaster.h"

namespace data
{
PresetDataChangeBroadcaster::~PresetDataChangeBroadcaster()
{
    // Cancelling stops a queued callback from running after destruction.
    cancelPendingUpdate();
}

void PresetDataChangeBroadcaster::handleAsyncUpdate()
{
    notifyListeners([](PresetDataChangeBroadcasterObserver& observer) { observer.presetDataChanged(); });
}
} // namespace data
