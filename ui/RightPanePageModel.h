#pragma once

#include <juce_events/juce_events.h>

#include "application/ListenerHolder.h"
#include "application/Singleton.h"

namespace x58316_ui
{
class RightPanePageModelObserver
{
public:
    virtual void rightPanePageModelChanged() = 0;
    virtual ~RightPanePageModelObserver() = default;
};

// The page shown beside the program table (1 when created). The header
// creates it; observers hear about a change asynchronously. Message thread
// only.
class RightPanePageModel : public Singleton<RightPanePageModel>,
                           public ListenerHolder<RightPanePageModelObserver>,
                           public juce::DeletedAtShutdown,
                           public juce::AsyncUpdater
{
public:
    ~RightPanePageModel() override { cancelPendingUpdate(); }

    void handleAsyncUpdate() override
    {
        notifyListeners([](RightPanePageModelObserver& observer) { observer.rightPanePageModelChanged(); });
    }

    int page = 1;
};
} // namespace x58316_ui
