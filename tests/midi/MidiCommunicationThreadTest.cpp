/*
 * Tests the change notifications of MidiCommunicationProcess and how MidiCommunicationThread runs
 * a process. ScriptedProcess runs the lambda it is given as the process body. StateRecorder copies
 * status, detail and progress whenever it is notified, and FinishRecorder counts end-of-run calls.
 * Notifications only arrive when the message loop is pumped, so each test pumps before it checks.
 * The thread tests check the returned result, the thread that ran the body, and that destroying a
 * running thread asks for cancellation and waits.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "midi/MidiCommunicationThread.h"
#include "support/MessageLoop.h"
#include "support/ScriptedProcess.h"

using testsupport::pumpMessages;
using testsupport::pumpMessagesUntil;
using testsupport::ScriptedProcess;

namespace
{
// It copies the state inside the callback, so a test sees the values that were delivered with the
// notification, not whatever the process holds later.
struct StateRecorder : midi::MidiCommunicationProcessObserver
{
    explicit StateRecorder(midi::MidiCommunicationProcess& observed) : process(observed) {}
    void processStateChanged() override
    {
        ++calls;
        lastStatus = process.getStatus();
        lastDetail = process.getDetail();
        lastProgress = process.getProgress();
    }

    midi::MidiCommunicationProcess& process;
    int calls = 0;
    juce::String lastStatus, lastDetail;
    // -1 means no notification has arrived yet; every progress value set in these tests lies
    // between 0 and 1.
    float lastProgress = -1.0f;
};

struct FinishRecorder : midi::MidiCommunicationThreadListener
{
    void communicationThreadFinished() override { ++calls; }
    int calls = 0;
};
} // namespace

TEST(MidiCommunicationProcess, SeveralChangesGiveOneNotificationOnTheMessageThread)
{
    ScriptedProcess process([](ScriptedProcess&) { return 0; });
    StateRecorder recorder(process);
    process.addListener(&recorder);

    process.setProgress(0.25f);
    process.setStatus("Receiving");
    process.setDetail("Details");
    // All three setters run before any pumping, and exactly one call is expected afterwards.
    // Several changes are therefore merged into one notification that carries the final values.
    EXPECT_EQ(recorder.calls, 0) << "notification must be asynchronous";
    pumpMessages();
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_EQ(recorder.lastStatus, "Receiving");
    EXPECT_EQ(recorder.lastDetail, "Details");
    EXPECT_FLOAT_EQ(recorder.lastProgress, 0.25f);
    process.removeListener(&recorder);
}

TEST(MidiCommunicationProcess, WithoutObserversNothingIsTriggered)
{
    // Such a process may be deleted on the thread that ran it: a pending
    // update would race with the message thread.
    ScriptedProcess process([](ScriptedProcess&) { return 0; });
    process.setProgress(1.0f);
    process.setStatus("Status");
    process.setDetail("Detail");
    EXPECT_FALSE(process.isUpdatePending());
    EXPECT_EQ(process.getStatus(), "Status");
    EXPECT_FALSE(process.isCancelRequested());
}

TEST(MidiCommunicationThread, RunsTheProcessAndTellsItsListenersWithTheResult)
{
    std::atomic<juce::Thread*> runningOn { nullptr };
    ScriptedProcess process([&](ScriptedProcess& self) {
        // The body stores the thread that runs it, so the test can check that this is the
        // MidiCommunicationThread object itself.
        runningOn = juce::Thread::getCurrentThread();
        self.setStatus("Failed");
        return 5;
    });
    StateRecorder states(process);
    process.addListener(&states);
    {
        midi::MidiCommunicationThread thread(process);
        FinishRecorder finished;
        thread.addListener(&finished);
        ASSERT_TRUE(thread.start());
        // The finish callback comes through the message loop, so the test pumps until the listener
        // has counted it.
        ASSERT_TRUE(pumpMessagesUntil([&] { return finished.calls > 0; }));
        EXPECT_EQ(finished.calls, 1);
        EXPECT_EQ(thread.getResult(), 5);
        EXPECT_EQ(runningOn.load(), &thread);
        EXPECT_EQ(process.getThread(), &thread);
        EXPECT_EQ(thread.getThreadName(), "MidiCommunicationThread");
        // -1 waits with no limit; the body has already returned by this point.
        EXPECT_TRUE(thread.waitForEnd(-1));
        thread.removeListener(&finished);
    }
    // The state notification from the body's setStatus is delivered only by this pump, after the
    // thread object is gone.
    pumpMessages();
    EXPECT_EQ(states.lastStatus, "Failed");
    process.removeListener(&states);
}

TEST(MidiCommunicationThread, DeletingItWhileRunningAsksTheProcessToStopAndWaits)
{
    std::atomic<bool> returned { false };
    // The body spins until cancellation is requested and then sleeps 20 ms before it sets the
    // flag. If the destructor did not wait, the flag would still be false.
    ScriptedProcess process([&](ScriptedProcess& self) {
        while (!self.isCancelRequested())
            juce::Thread::sleep(1);
        juce::Thread::sleep(20);
        returned = true;
        return 1;
    });
    {
        midi::MidiCommunicationThread thread(process);
        ASSERT_TRUE(thread.start());
        // Nothing has requested cancellation yet, so a 30 ms wait must time out.
        EXPECT_FALSE(thread.waitForEnd(30)) << "the process runs until asked to stop";
    }
    // Scope exit destroyed the thread object, which asked for cancellation and waited through the
    // extra 20 ms.
    EXPECT_TRUE(returned.load());
}
