#pragma once

#include <juce_events/juce_events.h>

#include "application/ListenerHolder.h"
#include "application/Singleton.h"

namespace application
{
class PreferencesDataChangeBroadcasterObserver
{
public:
    virtual void preferencesDataChanged() = 0;
    virtual ~PreferencesDataChangeBroadcasterObserver() = default;
};

// Announces that preferences changed. Writers call triggerAsyncUpdate();
// observers are called once per burst of changes, on the message thread.
class PreferencesDataChangeBroadcaster : public Singleton<PreferencesDataChangeBroadcaster>,
                                         public ListenerHolder<PreferencesDataChangeBroadcasterObserver>,
                                         public juce::AsyncUpdater,
                                         public juce::DeletedAtShutdown,
                                         public juce::ChangeListener
{
public:
    ~PreferencesDataChangeBroadcaster() override;

    void handleAsyncUpdate() override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
};
} // namespace application
