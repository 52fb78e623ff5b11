#pragma once

#include <juce_events/juce_events.h>

#include "application/ListenerHolder.h"
#include "application/Singleton.h"

namespace application
{
class LastSavedFileStatusListener
{
public:
    virtual void lastSavedFileStatusChanged(const juce::String& path) = 0;
    virtual ~LastSavedFileStatusListener() = default;
};

// The full path of the library file last saved or opened, as the file
// operations resolved it when they read or wrote it (so it holds no "." or
// ".." and Save writes the file that was read); empty for a new document.
// Paths are compared exactly: on Linux two files may differ only in letter
// case, and Save must never write to the other one.
class LastSavedFileStatus : public Singleton<LastSavedFileStatus>,
                            public juce::DeletedAtShutdown,
                            public ListenerHolder<LastSavedFileStatusListener>,
                            public juce::AsyncUpdater
{
public:
    ~LastSavedFileStatus() override;

    void setLastSavedFile(const juce::String& newPath);
    juce::String getLastSavedFile() const { return path; }

    void handleAsyncUpdate() override;

private:
    juce::String path;
};
} // namespace application
