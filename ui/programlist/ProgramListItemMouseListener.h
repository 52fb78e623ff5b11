#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <vector>

// Receives the mouse gestures of one editor cell of the program table.
class ProgramListItemMouseListener
{
public:
    virtual ~ProgramListItemMouseListener() = default;
    virtual void itemMouseDown(juce::Component* item, const juce::MouseEvent& event) = 0;
    virtual void itemMouseUp(juce::Component* item, const juce::MouseEvent& event) = 0;
    virtual void itemMouseDrag(juce::Component* item, const juce::MouseEvent& event) = 0;
};

// The listeners of an editor cell's gestures. The table refreshes a cell
// over and over, re-adding the same listeners each time, so a listener is
// kept once however often it is added: every gesture reaches it once.
class ProgramListItemMouseListenerHolder
{
public:
    virtual ~ProgramListItemMouseListenerHolder() = default;

    void addItemMouseListener(ProgramListItemMouseListener* listener)
    {
        if (std::find(itemMouseListeners.begin(), itemMouseListeners.end(), listener) == itemMouseListeners.end())
            itemMouseListeners.push_back(listener);
    }

    void removeItemMouseListener(ProgramListItemMouseListener* listener)
    {
        const auto found = std::find(itemMouseListeners.begin(), itemMouseListeners.end(), listener);
        if (found != itemMouseListeners.end())
            itemMouseListeners.erase(found);
    }

    int getNumItemMouseListeners() const noexcept { return (int) itemMouseListeners.size(); }

protected:
    void relayMouseDown(juce::Component* item, const juce::MouseEvent& event)
    {
        relay(&ProgramListItemMouseListener::itemMouseDown, item, event);
    }
    void relayMouseUp(juce::Component* item, const juce::MouseEvent& event)
    {
        relay(&ProgramListItemMouseListener::itemMouseUp, item, event);
    }
    void relayMouseDrag(juce::Component* item, const juce::MouseEvent& event)
    {
        relay(&ProgramListItemMouseListener::itemMouseDrag, item, event);
    }

private:
    using Gesture = void (ProgramListItemMouseListener::*)(juce::Component*, const juce::MouseEvent&);

    // A listener may refresh the table (and so this holder) from inside its
    // callback: go through a copy.
    void relay(Gesture gesture, juce::Component* item, const juce::MouseEvent& event)
    {
        const auto snapshot = itemMouseListeners;
        for (auto* listener : snapshot)
            (listener->*gesture)(item, event);
    }

    std::vector<ProgramListItemMouseListener*> itemMouseListeners;
};
