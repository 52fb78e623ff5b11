#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <deque>

namespace midi
{
// Copies of complete received system-exclusive messages, oldest first, for
// one instrument task. The MIDI input thread appends, the task's worker
// thread takes; every access goes under the queue's own lock, and a reader
// can sleep until the next message arrives instead of polling.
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

    // Appends a copy of the bytes and wakes a reader waiting in
    // waitForMessage. Any thread.
    void push(const uint8_t* bytes, size_t length);

    // Moves the oldest message into `message`; false when the queue is empty.
    bool pop(juce::MemoryBlock& message);

    // Drops every unread message.
    void clear();

    bool isEmpty() const;
    size_t size() const;

    // Returns true at once when a message is queued; otherwise sleeps until
    // one is appended (true) or the milliseconds have passed (false). A true
    // result may occasionally find the queue empty again: callers pop and
    // loop.
    bool waitForMessage(int timeoutMilliseconds);

private:
    juce::CriticalSection lock;
    std::deque<juce::MemoryBlock> messages;
    juce::WaitableEvent messageArrived;
};
} // namespace midi
