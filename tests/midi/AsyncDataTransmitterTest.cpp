/*
 * Tests a background transmitter that sends on its own thread what the test thread hands over, and
 * copyInstrumentParts for a program and two tunings. RecordingTransmitter overrides transmit to
 * record each program's comment under one mutex, with a condition variable that wakes both the
 * transmitter thread and the waiting tests. Its gate lets a test hold a transmission inside
 * transmit while it hands over more data. Each wait helper gives up after five seconds, so a lost
 * transmission fails the test instead of hanging it. The tests expect that only the first and the
 * last hand-over are sent, that stopping waits for the transmission in progress, and that the next
 * hand-over starts the thread again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "midi/AsyncDataTransmitter.h"
#include "midi/InstrumentDataCopy.h"

using x58316_data::ProgramData;

namespace
{
// Busy-waits, yielding each pass, until the steady clock passes the deadline. A zero or negative
// duration returns at once.
void spinFor(std::chrono::nanoseconds duration)
{
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
}

// Programs told apart by their comment, which travels with them.
ProgramData programNamed(const std::string& name)
{
    ProgramData program;
    program.information.comment = name;
    return program;
}

// Records what the transmitter thread sends. While the gate is closed, a
// transmission that has started waits for it to open, so a test can hand
// over data while one is in progress.
class RecordingTransmitter final : public x58316_midi::AsyncDataTransmitter<ProgramData>
{
public:
    RecordingTransmitter() : AsyncDataTransmitter("RecordingTransmitter") {}

    // Opens the gate before stopping: a transmission parked in transmit waits for the gate, so
    // stopAndWait would otherwise wait for a thread that cannot finish.
    ~RecordingTransmitter() override
    {
        openGate();
        stopAndWait();
    }

    // No notification is needed here, since no waiter wakes up for a closed gate.
    void closeGate()
    {
        const std::lock_guard<std::mutex> guard(mutex);
        gateOpen = false;
    }

    // The flag is set under the lock, and the notification comes after the lock is released, so a
    // woken transmit can take the mutex at once.
    void openGate()
    {
        {
            const std::lock_guard<std::mutex> guard(mutex);
            gateOpen = true;
        }
        changed.notify_all();
    }

    // Makes every transmission take up to that many microseconds, at random.
    void setRandomDuration(int maximumMicroseconds) { maximumDuration = maximumMicroseconds; }

    // Makes the thread take that long to end once its run has returned, as
    // if the framework's bookkeeping after run were slow: a hand-over in that
    // time must not be lost.
    void setLingerAfterRun(std::chrono::microseconds duration) { linger = duration; }

    // The linger runs after the base run has returned but before the thread ends. That is the
    // window in which a hand-over could find the thread apparently finished.
    void run() override
    {
        AsyncDataTransmitter::run();
        spinFor(linger);
    }

    // Returns false when five seconds pass without count transmissions having entered transmit.
    bool waitForStarted(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return started >= count; });
    }

    bool waitForSent(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return sent.size() >= count; });
    }

    // Only the most recent entry counts, so an earlier send of the same name does not satisfy the
    // wait.
    bool waitForLastSent(const std::string& name)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5),
                                [&] { return !sent.empty() && sent.back() == name; });
    }

    std::vector<std::string> getSent() const
    {
        const std::lock_guard<std::mutex> guard(mutex);
        return sent;
    }

    // An entry is appended only as transmit finishes, so the size of sent is the number of
    // finished transmissions.
    size_t getFinished() const
    {
        const std::lock_guard<std::mutex> guard(mutex);
        return sent.size();
    }

private:
    // The start is counted and announced before blocking on the gate, so waitForStarted returns
    // while the transmission is still held. The lock is dropped during the random sleep so tests
    // and accessors are not blocked, and the result is always 0.
    int transmit(const ProgramData& program) override
    {
        std::unique_lock<std::mutex> lock(mutex);
        ++started;
        changed.notify_all();
        changed.wait(lock, [&] { return gateOpen; });
        if (maximumDuration > 0)
        {
            // The draw is inclusive at both ends: with a maximum of 200, each transmission sleeps
            // 0 to 200 microseconds.
            const int duration = std::uniform_int_distribution<int>(0, maximumDuration)(random);
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::microseconds(duration));
            lock.lock();
        }
        sent.push_back(program.information.comment.toStdString());
        changed.notify_all();
        return 0;
    }

    mutable std::mutex mutex;
    std::condition_variable changed;
    // The gate starts open, so transmissions only block when a test closes it.
    bool gateOpen = true;
    size_t started = 0;
    std::vector<std::string> sent;
    int maximumDuration = 0;
    std::chrono::microseconds linger { 0 };
    // The fixed seed makes the random durations repeat from run to run.
    std::mt19937 random { 7 };
};
} // namespace

// Program 3 blocks at the closed gate, and Programs 4 and 5 are handed over while it is held. The
// test expects Program 4 to be replaced by 5 rather than queued.
TEST(AsyncDataTransmitter, QuickHandOversWhileSendingSendTheFirstAndTheLast)
{
    RecordingTransmitter transmitter;
    transmitter.closeGate();

    transmitter.handOver(programNamed("Program 3"));
    ASSERT_TRUE(transmitter.waitForStarted(1));
    transmitter.handOver(programNamed("Program 4"));
    transmitter.handOver(programNamed("Program 5"));
    EXPECT_TRUE(transmitter.isPending());
    transmitter.openGate();

    ASSERT_TRUE(transmitter.waitForSent(2));
    // This pause gives a third, unwanted transmission time to appear before the list is compared.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(transmitter.getSent(), (std::vector<std::string> { "Program 3", "Program 5" }));
    EXPECT_FALSE(transmitter.isPending());
}

// The opener thread releases the gate 50 ms later, so stopAndWait is called while "Sending" is
// held. Exactly one finished transmission afterwards shows that stopping waited for it and dropped
// "Pending".
TEST(AsyncDataTransmitter, StoppingFinishesTheTransmissionInProgressAndDropsWhatIsPending)
{
    RecordingTransmitter transmitter;
    transmitter.closeGate();
    transmitter.handOver(programNamed("Sending"));
    ASSERT_TRUE(transmitter.waitForStarted(1));
    transmitter.handOver(programNamed("Pending"));

    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        transmitter.openGate();
    });
    transmitter.stopAndWait();
    // Stopping returned only after the transmission had ended.
    EXPECT_EQ(transmitter.getFinished(), 1u);
    EXPECT_FALSE(transmitter.isThreadRunning());
    opener.join();

    EXPECT_FALSE(transmitter.isPending());
    EXPECT_EQ(transmitter.getSent(), std::vector<std::string> { "Sending" });

    // The next hand-over starts the thread again.
    transmitter.handOver(programNamed("After"));
    ASSERT_TRUE(transmitter.waitForSent(2));
    EXPECT_EQ(transmitter.getSent().back(), "After");
}

// Each of 20 rounds hands over 1 to 200 programs. Pauses are drawn from 0 to 600 µs, and only
// those above 200 are spun, about two thirds of them. The test expects the round's last name to
// arrive despite the 300 µs linger after each run.
TEST(AsyncDataTransmitter, AfterManyRandomHandOversTheLastAlwaysArrives)
{
    RecordingTransmitter transmitter;
    transmitter.setRandomDuration(200);
    transmitter.setLingerAfterRun(std::chrono::microseconds(300));
    // The fixed seed makes the same sequence of hand-over counts and pauses in every run.
    std::mt19937 random(11);

    for (int round = 0; round < 20; ++round)
    {
        std::string last;
        const int handOvers = std::uniform_int_distribution<int>(1, 200)(random);
        for (int i = 0; i < handOvers; ++i)
        {
            last = "R" + std::to_string(round) + "-" + std::to_string(i);
            transmitter.handOver(programNamed(last));
            const int pause = std::uniform_int_distribution<int>(0, 600)(random);
            if (pause > 200)
                spinFor(std::chrono::microseconds(pause));
        }
        ASSERT_TRUE(transmitter.waitForLastSent(last)) << "round " << round << " lost " << last;

        // Now and then a foreground operation stops the thread in between.
        if (round % 3 == 2)
            transmitter.stopAndWait();
    }
}

// The 20 ms linger is far longer than the 2 ms pause, so each second hand-over arrives after run
// has returned but before the thread has ended.
TEST(AsyncDataTransmitter, AHandOverWhileTheThreadLooksIdleIsSent)
{
    RecordingTransmitter transmitter;
    transmitter.setLingerAfterRun(std::chrono::milliseconds(20));
    for (int i = 0; i < 3; ++i)
    {
        const std::string first = "First " + std::to_string(i);
        const std::string second = "Second " + std::to_string(i);
        transmitter.handOver(programNamed(first));
        ASSERT_TRUE(transmitter.waitForLastSent(first));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        transmitter.handOver(programNamed(second));
        ASSERT_TRUE(transmitter.waitForLastSent(second)) << "lost " << second;
    }
}

// Three objects are destroyed in turn: one with a transmission held at the gate and another
// pending, one idle after a send, and one whose thread never started. Each destructor must return.
TEST(AsyncDataTransmitter, DestroyingWhileSendingOrIdleEndsTheThreadFirst)
{
    {
        RecordingTransmitter transmitter;
        transmitter.closeGate();
        transmitter.handOver(programNamed("Sending"));
        ASSERT_TRUE(transmitter.waitForStarted(1));
        transmitter.handOver(programNamed("Pending"));
    }
    {
        RecordingTransmitter idle;
        idle.handOver(programNamed("Sent"));
        ASSERT_TRUE(idle.waitForSent(1));
    }
    {
        RecordingTransmitter neverStarted;
    }
}

TEST(InstrumentDataCopy, AProgramCarriesItsImageTextsAndHash)
{
    ProgramData from;
    for (int i = 0; i < ProgramData::imageSize; ++i)
        from.image[i] = (uint8_t) (i * 7);
    from.information.programmer = "Programmer";
    from.information.comment = "Comment";
    from.updateHash();

    ProgramData to;
    x58316_midi::copyInstrumentParts(from, to);
    EXPECT_EQ(std::memcmp(to.image, from.image, sizeof(from.image)), 0);
    EXPECT_EQ(to.information.programmer, "Programmer");
    EXPECT_EQ(to.information.comment, "Comment");
    EXPECT_EQ(to.hash, from.hash);
}

// For tunings, the test expects the note bytes and the hash to be copied while the destination's
// texts stay as they were: the programmer remains empty and "Kept" survives.
TEST(InstrumentDataCopy, ATuningCarriesItsNotesAndHashButNotItsTexts)
{
    x58316_data::TuneScaleData scale;
    for (int i = 0; i < x58316_data::TuneScaleData::notesSize; ++i)
        scale.getNoteBytes()[i] = (uint8_t) (i % 128);
    scale.information.programmer = "Scale programmer";
    scale.updateHash();
    x58316_data::TuneScaleData scaleCopy;
    scaleCopy.information.comment = "Kept";
    x58316_midi::copyInstrumentParts(scale, scaleCopy);
    EXPECT_EQ(std::memcmp(scaleCopy.getNoteBytes(), scale.getNoteBytes(), 384), 0);
    EXPECT_EQ(scaleCopy.hash, scale.hash);
    EXPECT_EQ(scaleCopy.information.programmer, "");
    EXPECT_EQ(scaleCopy.information.comment, "Kept");

    x58316_data::TuneOctData octave;
    for (int i = 0; i < x58316_data::TuneOctData::notesSize; ++i)
        octave.getNoteBytes()[i] = (uint8_t) (100 - i);
    octave.information.comment = "Octave comment";
    octave.updateHash();
    x58316_data::TuneOctData octaveCopy;
    x58316_midi::copyInstrumentParts(octave, octaveCopy);
    EXPECT_EQ(std::memcmp(octaveCopy.getNoteBytes(), octave.getNoteBytes(), 36), 0);
    EXPECT_EQ(octaveCopy.hash, octave.hash);
    EXPECT_EQ(octaveCopy.information.comment, "");
}
