#pragma once

#include <juce_core/juce_core.h>

#include <deque>

#include "midi/CDWXMidiMessage.h"

namespace midi
{
// Messages received for one consumer, oldest first. Every operation takes
// the queue's own lock, so the MIDI layer's thread may append while another
// thread takes messages out; a reader can sleep until the next message
// arrives instead of polling.
class MidiMessageQueue
{
public:
    // More than this many unread messages means nobody is reading: the
    // oldest are dropped so that a flood cannot exhaust memory.
    static constexpr size_t maximumMessages = 256;

    MidiMessageQueue() = default;
    virtual ~MidiMessageQueue() = default;

    MidiMessageQueue(const MidiMessageQueue&) = delete;
    MidiMessageQueue& operator=(const MidiMessageQueue&) = delete;

    // Appends a copy and wakes a reader waiting in waitForMessage.
    void push(const CDWXMidiMessage& message);
    // Moves the oldest message into message; false when the queue is empty.
    bool popFront(CDWXMidiMessage& message);
    bool isEmpty() const;
    size_t size() const;
    // Drops every unread message.
    void clear();
    // Moves every unread message out, oldest first, in one step.
    std::deque<CDWXMidiMessage> takeAll();

    // True at once when a message is queued; otherwise sleeps until one is
    // appended (true) or the milliseconds have passed (false). A true result
    // may now and then find the queue empty again: callers pop and loop.
    bool waitForMessage(int timeoutMilliseconds);

private:
    mutable juce::CriticalSection lock;
    std::deque<CDWXMidiMessage> messages;
    juce::WaitableEvent messageArrived;
};
} // namespace midi
