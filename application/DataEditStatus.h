#pragma once

#include <juce_events/juce_events.h>

#include "application/ListenerHolder.h"
#include "application/Singleton.h"

namespace application
{
class DataEditStatusListener
{
public:
    virtual void dataEditStatusChanged(const bool& edited) = 0;
    virtual ~DataEditStatusListener() = default;
};

// Whether the document differs from the last saved, opened or new state.
// Listeners hear about changes asynchronously on the message thread; several
// changes before delivery give one call with the value current at delivery.
class DataEditStatus : public Singleton<DataEditStatus>,
                       public ListenerHolder<DataEditStatusListener>,
                       public juce::AsyncUpdater,
                       public juce::DeletedAtShutdown
{
public:
    ~DataEditStatus() override;

    void setEdited(bool newEdited);
    bool isEdited() const noexcept { return edited; }

    void handleAsyncUpdate() override;

private:
    bool edited = false;
};
} // namespace application
