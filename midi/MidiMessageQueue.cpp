/*
 * Keeps a bounded, lock-guarded FIFO of received messages with an auto-reset event for sleeping
 * readers. push appends under the lock, trims to maximumMessages, then signals. clear and takeAll
 * reset the event along with emptying the queue.
 */
#include "midi/MidiMessageQueue.h"

namespace midi
{
void MidiMessageQueue::push(const CDWXMidiMessage& message)
{
    {
        const juce::ScopedLock scopedLock(lock);
        messages.push_back(message);
        // Trims from the front: the 257th unread message drops the oldest one, leaving 256.
        while (messages.size() > maximumMessages)
            messages.pop_front();
    }
    messageArrived.signal();
}

bool MidiMessageQueue::popFront(CDWXMidiMessage& message)
{
    const juce::ScopedLock scopedLock(lock);
    if (messages.empty())
        return false;
    message = std::move(messages.front());
    messages.pop_front();
    return true;
}

bool MidiMessageQueue::isEmpty() const
{
    const juce::ScopedLock scopedLock(lock);
    return messages.empty();
}

size_t MidiMessageQueue::size() const
{
    const juce::ScopedLock scopedLock(lock);
    return messages.size();
}

void MidiMessageQueue::clear()
{
    const juce::ScopedLock scopedLock(lock);
    messages.clear();
    // Reset so that a following wait does not wake for messages that were just dropped.
    messageArrived.reset();
}

std::deque<CDWXMidiMessage> MidiMessageQueue::takeAll()
{
    const juce::ScopedLock scopedLock(lock);
    std::deque<CDWXMidiMessage> taken;
    taken.swap(messages);
    messageArrived.reset();
    return taken;
}

bool MidiMessageQueue::waitForMessage(int timeoutMilliseconds)
{
    // Checked first because the event only wakes readers for pushes after a previous wait consumed
    // its signal.
    if (!isEmpty())
        return true;
    return messageArrived.wait(timeoutMilliseconds);
}
} // namespace midi
