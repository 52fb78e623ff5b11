#pragma once

#include <juce_core/juce_core.h>

#include <deque>

#include "midi/CDWXMidiMessage.h"

namespace midi
{
// Messages received for one consumer, oldest first. Every operation takes
// the queue's own lock, so the MIDI layer's thread may append while another
// thread takes messages out.
class MidiMessageQueue
{
public:
    virtual ~MidiMessageQueue() = default;

    void push(const CDWXMidiMessage& message);
    // Moves the oldest message into message; false when the queue is empty.
    bool popFront(CDWXMidiMessage& message);
    bool isEmpty() const;
    size_t size() const;
    void clear();

private:
    mutable juce::CriticalSection lock;
    std::deque<CDWXMidiMessage> messages;
};
} // namespace midi
