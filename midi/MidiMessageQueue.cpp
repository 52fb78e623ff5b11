#include "midi/MidiMessageQueue.h"

namespace midi
{
void MidiMessageQueue::push(const uint8_t* bytes, size_t length)
{
    juce::MemoryBlock copy(bytes, length);
    {
        const juce::ScopedLock scope(lock);
        messages.push_back(std::move(copy));
        while (messages.size() > maximumMessages)
            messages.pop_front();
    }
    messageArrived.signal();
}

bool MidiMessageQueue::pop(juce::MemoryBlock& message)
{
    const juce::ScopedLock scope(lock);
    if (messages.empty())
        return false;
    message = std::move(messages.front());
    messages.pop_front();
    return true;
}

void MidiMessageQueue::clear()
{
    const juce::ScopedLock scope(lock);
    messages.clear();
    messageArrived.reset();
}

bool MidiMessageQueue::isEmpty() const
{
    const juce::ScopedLock scope(lock);
    return messages.empty();
}

size_t MidiMessageQueue::size() const
{
    const juce::ScopedLock scope(lock);
    return messages.size();
}

bool MidiMessageQueue::waitForMessage(int timeoutMilliseconds)
{
    if (!isEmpty())
        return true;
    return messageArrived.wait(timeoutMilliseconds);
}
} // namespace midi
