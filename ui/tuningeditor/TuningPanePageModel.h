#pragma once

#include <juce_events/juce_events.h>

#include "application/ListenerHolder.h"
#include "application/Singleton.h"

namespace x58316_ui
{
class TuningPanePageModelObserver
{
public:
    virtual void tuningPanePageModelChanged() = 0;
    virtual ~TuningPanePageModelObserver() = default;
};

// The page number of the tuning pane. The pane has one page, so nothing
// changes it; its observers hear only when an update is triggered.
class TuningPanePageModel : public Singleton<TuningPanePageModel>,
                            public ListenerHolder<TuningPanePageModelObserver>,
                            public juce::DeletedAtShutdown,
                            public juce::AsyncUpdater
{
public:
    ~TuningPanePageModel() override { cancelPendingUpdate(); }

    void handleAsyncUpdate() override
    {
        notifyListeners([](TuningPanePageModelObserver& o) { o.tuningPanePageModelChanged(); });
    }

    int page = 0;
};
} // namespace x58316_ui
