/*
 * Turns change messages from any broadcaster it listens to into one asynchronous call of every
 * registered observer.
 */
#include "application/PreferencesDataChangeBroadcaster.h"

namespace application
{
PreferencesDataChangeBroadcaster::~PreferencesDataChangeBroadcaster()
{
    // Drops any queued update before the object goes.
    cancelPendingUpdate();
}

void PreferencesDataChangeBroadcaster::handleAsyncUpdate()
{
    notifyListeners([](PreferencesDataChangeBroadcasterObserver& observer) { observer.preferencesDataChanged(); });
}

void PreferencesDataChangeBroadcaster::changeListenerCallback(juce::ChangeBroadcaster*)
{
    triggerAsyncUpdate();
}
} // namespace application
