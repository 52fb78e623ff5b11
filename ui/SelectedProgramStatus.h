#pragma once

#include <juce_events/juce_events.h>

#include <vector>

#include "application/ListenerHolder.h"
#include "application/Singleton.h"

namespace ui
{
class SelectedProgramStatusObserver
{
public:
    virtual ~SelectedProgramStatusObserver() = default;
    virtual void selectedProgramStatusChanged() = 0;
};

// Which library programs (0 to 99) are selected, in the order the setter
// gave them; program 0 when created. Observers hear about every setSelection
// asynchronously, once per burst. Message thread only.
class SelectedProgramStatus : public ListenerHolder<SelectedProgramStatusObserver>,
                              public Singleton<SelectedProgramStatus>,
                              public juce::AsyncUpdater,
                              public juce::DeletedAtShutdown
{
public:
    SelectedProgramStatus();
    ~SelectedProgramStatus() override;

    // Notifies also when the selection did not change.
    void setSelection(const std::vector<int>& indices);
    const std::vector<int>& getSelection() const noexcept { return selection; }

    void handleAsyncUpdate() override;

private:
    std::vector<int> selection;
};
} // namespace ui
