#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/WindowSystemEventPump.h"

#include <functional>
#include <vector>

namespace testsupport
{
// Drives the first modal window that shows (any kind of window), from inside
// its modal loop: the steps run one after another, each called every few
// milliseconds until it returns true. A window still modal ten seconds after
// it showed is closed with -1, so a failing test does not hang. Create it
// before the call that shows the window.
class ModalWindowScript : private juce::Timer
{
public:
    using Step = std::function<bool(juce::Component& window)>;

    explicit ModalWindowScript(std::vector<Step> steps);
    ~ModalWindowScript() override;

    bool windowWasShown() const noexcept { return shown; }
    // Every step returned true.
    bool isComplete() const noexcept { return nextStep == steps.size(); }
    bool windowHadToBeForcedClosed() const noexcept { return forcedClose; }

private:
    void timerCallback() override;

    std::vector<Step> steps;
    size_t nextStep = 0;
    juce::Component::SafePointer<juce::Component> window;
    bool shown = false;
    bool forcedClose = false;
    juce::uint32 shownTime = 0;
    // The application handles the display server's events as they come, from
    // its first window on; a window shown on its own here is handled alike.
    platform::WindowSystemEventPump eventPump;
};

// The first component below root (root included) of class T with that name,
// or null.
template <class T = juce::Component>
T* findNamedComponent(juce::Component& root, const juce::String& name)
{
    if (root.getName() == name)
        if (auto* found = dynamic_cast<T*>(&root))
            return found;
    for (auto* child : root.getChildren())
        if (auto* found = findNamedComponent<T>(*child, name))
            return found;
    return nullptr;
}
} // namespace testsupport
