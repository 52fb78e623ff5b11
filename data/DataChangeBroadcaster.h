#pragma once

#include <juce_events/juce_events.h>

#include "application/ListenerHolder.h"
#include "application/Singleton.h"

namespace data
{
class DataChangeObserver
{
public:
    virtual void dataChanged() = 0;
    virtual ~DataChangeObserver() = default;
};

// Announces that library data changed. It listens to the application undo
// manager, so every perform, undo, redo and history clear reaches the
// observers; code that changes data outside the undo manager triggers it
// directly.
class DataChangeBroadcaster : public Singleton<DataChangeBroadcaster>,
                              public ListenerHolder<DataChangeObserver>,
                              public juce::AsyncUpdater,
                              public juce::DeletedAtShutdown,
                              public juce::ChangeListener
{
public:
    DataChangeBroadcaster();
    ~DataChangeBroadcaster() override;

    void handleAsyncUpdate() override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
};
} // namespace data
