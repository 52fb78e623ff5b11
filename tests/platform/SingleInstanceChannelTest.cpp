#include <gtest/gtest.h>

#include "platform/SingleInstanceChannel.h"
#include "support/MessageLoop.h"
#include "support/TemporaryFolder.h"

namespace
{
using platform::SingleInstanceChannel;

TEST(SingleInstanceChannel, ALaterLaunchHandsItsCommandLineToTheRunningInstance)
{
    testsupport::TemporaryFolder folder;
    SingleInstanceChannel running(folder.getFolder());
    ASSERT_TRUE(running.isRunningInstance());

    juce::StringArray received;
    ASSERT_TRUE(running.startListening([&](const juce::String& line) { received.add(line); }));

    SingleInstanceChannel later(folder.getFolder());
    EXPECT_FALSE(later.isRunningInstance());

    const juce::String commandLine = juce::CharPointer_UTF8("\"/tmp/ライブラリ one.qarnlib\" -NS x");
    EXPECT_TRUE(later.sendToRunningInstance(commandLine));
    EXPECT_TRUE(later.sendToRunningInstance(""));

    ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[0], commandLine);
    EXPECT_EQ(received[1], juce::String());
}

TEST(SingleInstanceChannel, InstancesWithOtherPreferencesFoldersRunSideBySide)
{
    testsupport::TemporaryFolder first;
    testsupport::TemporaryFolder second;
    SingleInstanceChannel one(first.getFolder());
    SingleInstanceChannel two(second.getFolder());
    EXPECT_TRUE(one.isRunningInstance());
    EXPECT_TRUE(two.isRunningInstance());

    // Nobody listens for the second folder's later launches yet: the hand-over fails instead of hanging.
    SingleInstanceChannel later(second.getFolder());
    EXPECT_FALSE(later.isRunningInstance());
    EXPECT_FALSE(later.sendToRunningInstance("x.qarnlib", 200));
}

TEST(SingleInstanceChannel, TheNextLaunchRunsOnceTheRunningInstanceHasGone)
{
    testsupport::TemporaryFolder folder;
    {
        SingleInstanceChannel running(folder.getFolder());
        ASSERT_TRUE(running.isRunningInstance());
        ASSERT_TRUE(running.startListening([](const juce::String&) {}));
    }
    SingleInstanceChannel next(folder.getFolder());
    EXPECT_TRUE(next.isRunningInstance());
    EXPECT_TRUE(next.startListening([](const juce::String&) {})); // the socket name is free again
}

TEST(SingleInstanceChannel, AnOverlongCommandLineIsNotSent)
{
    testsupport::TemporaryFolder folder;
    SingleInstanceChannel running(folder.getFolder());
    int calls = 0;
    ASSERT_TRUE(running.startListening([&](const juce::String&) { ++calls; }));

    SingleInstanceChannel later(folder.getFolder());
    const auto overlong = juce::String::repeatedString("x", SingleInstanceChannel::maxCommandLineBytes + 1);
    EXPECT_FALSE(later.sendToRunningInstance(overlong));
    EXPECT_TRUE(later.sendToRunningInstance("fits.qarnprog"));
    ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return calls == 1; }));
    testsupport::pumpMessages(50);
    EXPECT_EQ(calls, 1);
}
} // namespace
