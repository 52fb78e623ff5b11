/*
 * Tests the message queue. push stores copies; popFront takes the oldest; size and isEmpty report
 * the contents; waitForMessage blocks until a message is present or the time-out passes. Beyond
 * maximumMessages, the oldest entries give way.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "midi/MidiMessageQueue.h"

using midi::MidiMessageQueue;

namespace
{
void pushByte(MidiMessageQueue& queue, uint8_t value)
{
    // A three-byte system-exclusive message whose middle byte carries the value, so order can be
    // read back through secondByteOf.
    const uint8_t message[3] = { 0xF0, value, 0xF7 };
    queue.push(CDWXMidiMessage(message, sizeof(message)));
}

int secondByteOf(const CDWXMidiMessage& message)
{
    return message[1];
}
} // namespace

TEST(MidiMessageQueue, KeepsCopiesInArrivalOrder)
{
    MidiMessageQueue queue;
    pushByte(queue, 0x01);
    pushByte(queue, 0x02);

    CDWXMidiMessage out;
    ASSERT_TRUE(queue.popFront(out));
    EXPECT_EQ(secondByteOf(out), 0x01);
    EXPECT_EQ(out.getLength(), 3u);
    ASSERT_TRUE(queue.popFront(out));
    EXPECT_EQ(secondByteOf(out), 0x02);
    EXPECT_FALSE(queue.popFront(out));
    EXPECT_TRUE(queue.isEmpty());
}

TEST(MidiMessageQueue, ClearDropsUnreadMessages)
{
    MidiMessageQueue queue;
    pushByte(queue, 1);
    pushByte(queue, 2);
    queue.clear();
    CDWXMidiMessage out;
    EXPECT_FALSE(queue.popFront(out));
    EXPECT_FALSE(queue.waitForMessage(1));
}

TEST(MidiMessageQueue, AFloodKeepsOnlyTheNewestMessages)
{
    MidiMessageQueue queue;
    for (int i = 0; i < (int) MidiMessageQueue::maximumMessages + 10; ++i)
        pushByte(queue, (uint8_t) (i & 0x7F));
    EXPECT_EQ(queue.size(), MidiMessageQueue::maximumMessages);
    CDWXMidiMessage out;
    ASSERT_TRUE(queue.popFront(out));
    // Pushing maximumMessages + 10 leaves values 10 onward, so exactly the first ten were dropped.
    EXPECT_EQ(secondByteOf(out), 10);
}

// A reader blocked in waitForMessage wakes when another thread appends,
// long before its generous time-out.
TEST(MidiMessageQueue, WaitingReaderWakesOnArrival)
{
    MidiMessageQueue queue;
    std::atomic<bool> woke { false };
    std::thread reader([&] {
        woke = queue.waitForMessage(60000);
    });
    // Gives the reader time to block first. If it has not, the pushed message is still waiting and
    // the result is the same.
    juce::Thread::sleep(20);
    pushByte(queue, 7);
    reader.join();
    EXPECT_TRUE(woke);
    // waitForMessage does not remove the message it waited for.
    EXPECT_TRUE(queue.waitForMessage(0)); // still queued: answers at once
}

TEST(MidiMessageQueue, WaitRunsOutWithoutMessages)
{
    MidiMessageQueue queue;
    EXPECT_FALSE(queue.waitForMessage(5));
}
