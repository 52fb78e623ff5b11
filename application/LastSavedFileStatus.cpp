/*
 * Keeps the last saved file's path and notifies listeners asynchronously, only on an exact change,
 * passing the path current at delivery.
 */
#include "application/LastSavedFileStatus.h"

namespace application
{
LastSavedFileStatus::~LastSavedFileStatus()
{
    // No delivery may reach a destroyed object.
    cancelPendingUpdate();
}

void LastSavedFileStatus::setLastSavedFile(const juce::String& newPath)
{
    if (path == newPath)
        return;

    path = newPath;
    triggerAsyncUpdate();
}

void LastSavedFileStatus::handleAsyncUpdate()
{
    const juce::String current = path;
    notifyListeners([&](LastSavedFileStatusListener& listener) { listener.lastSavedFileStatusChanged(current); });
}
} // namespace application
