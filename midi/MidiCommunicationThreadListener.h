#pragma once

namespace midi
{
// Hears that a communication thread's process has returned. Called on the
// message thread.
class MidiCommunicationThreadListener
{
public:
    virtual ~MidiCommunicationThreadListener() = default;
    virtual void communicationThreadFinished() = 0;
};
} // namespace midi
