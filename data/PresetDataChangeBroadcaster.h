/*
 * Declares a shared announcer of preset-list rebuilds, deleted at shutdown, and the interface its
 * observers implement.
 */
#pragma once

#include <juce_events/juce_events.h>

#include "application/ListenerHolder.h"
#include "application/Singleton.h"

namespace data
{
class PresetDataChangeBroadcasterObserver
{
public:
    virtual ~PresetDataChangeBroadcasterObserver() = default;
    // Runs on the message thread once per batch of triggerAsyncUpdate calls, because AsyncUpdater
    // merges triggers made before it fires.
    virtual void presetDataChanged() = 0;
};

// Announces that the preset list was rebuilt. Writers call triggerAsyncUpdate().
class PresetDataChangeBroadcaster : public Singleton<PresetDataChangeBroadcaster>,
                                    public ListenerHolder<PresetDataChangeBroadcasterObserver>,
                                    public juce::AsyncUpdater,
                                    public juce::DeletedAtShutdown
{
public:
    ~PresetDataChangeBroadcaster() override;

    void handleAsyncUpdate() override;
};
} // namespace data
