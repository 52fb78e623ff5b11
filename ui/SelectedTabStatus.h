#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include "application/ListenerHolder.h"
#include "application/Singleton.h"

namespace ui
{
class SelectedTabStatusObserver
{
public:
    virtual ~SelectedTabStatusObserver() = default;
    virtual void selectedTabStatusChanged() = 0;
};

// The main window's current tab: its index and name (0 and empty when
// created). Observers hear about every change asynchronously, once per
// burst. Message thread only.
class SelectedTabStatus : public ListenerHolder<SelectedTabStatusObserver>,
                          public Singleton<SelectedTabStatus>,
                          public juce::AsyncUpdater,
                          public juce::DeletedAtShutdown
{
public:
    ~SelectedTabStatus() override;

    void setCurrentTab(int index, const juce::String& name);
    int getCurrentTabIndex() const noexcept { return tabIndex; }
    const juce::String& getCurrentTabName() const noexcept { return tabName; }

    void handleAsyncUpdate() override;

private:
    int tabIndex = 0;
    juce::String tabName;
};
} // namespace ui
