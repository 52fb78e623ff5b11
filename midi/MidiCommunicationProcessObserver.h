#pragma once

namespace midi
{
// Hears that a process's progress, status or detail text changed. Called on
// the message thread.
class MidiCommunicationProcessObserver
{
public:
    virtual ~MidiCommunicationProcessObserver() = default;
    virtual void processStateChanged() = 0;
};
} // namespace midi
