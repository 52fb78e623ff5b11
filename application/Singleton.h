#pragma once

// Gives the class T that derives from it one lazily created process-wide
// instance. Combined with juce::DeletedAtShutdown, the framework deletes the
// instances at shut-down, newest first. Used on the message thread only.
//
// Deleting the instance clears the pointer, so a later getInstance() creates
// a fresh one (tests rely on this; the application itself never does it).
template <class T>
class Singleton
{
public:
    virtual ~Singleton() { instance = nullptr; }

    static T* getInstance()
    {
        if (instance == nullptr)
            instance = new T();
        return instance;
    }

    static bool hasInstance() noexcept { return instance != nullptr; }

private:
    inline static T* instance = nullptr;
};
