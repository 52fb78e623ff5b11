#pragma once

#include <algorithm>
#include <vector>

// Keeps the listeners of one interface in registration order, without owning
// them. Adding does not check for duplicates: a listener added twice is
// called twice. A listener removes itself in its destructor.
template <class L>
class ListenerHolder
{
public:
    virtual ~ListenerHolder() = default;

    void addListener(L* listener) { listeners.push_back(listener); }

    void removeListener(L* listener)
    {
        auto found = std::find(listeners.begin(), listeners.end(), listener);
        if (found != listeners.end())
            listeners.erase(found);
    }

    int getNumListeners() const noexcept { return (int) listeners.size(); }

protected:
    // Calls the callback for every listener registered when the notification
    // starts. A listener may add or remove listeners (itself included) from
    // inside its callback: one removed before its turn is not called.
    template <typename Callback>
    void notifyListeners(Callback&& callback)
    {
        const auto snapshot = listeners;
        for (auto* listener : snapshot)
            if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end())
                callback(*listener);
    }

    std::vector<L*> listeners;
};
