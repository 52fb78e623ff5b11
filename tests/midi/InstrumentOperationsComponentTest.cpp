/*
 * Runs MIDI operations through MidiCommunicationManager, which puts them behind the progress
 * dialog, against a simulated instrument held by the InstrumentBench fixture. ModalWindowScript
 * takes steps that each receive the dialog window. A step returns false while the window is not
 * yet in the state it waits for, and true once it is done, so a test can wait for an enabled OK
 * button before reading texts or clicking. Faults set on the simulated instrument delay or silence
 * its replies, and its request log shows what the application sent. The helpers find components by
 * name; they yield empty text, or skip the click, when the component is missing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "data/LibraryData.h"
#include "midi/MidiCommunicationManager.h"
#include "midi/ProtocolTimeout.h"
#include "midi/ReceiveLibraryProcess.h"
#include "support/InstrumentBench.h"
#include "support/ModalWindowScript.h"
#include "support/ScriptedProcess.h"
#include "ui/CDWXResource.h"

using platform::midi::SimulatedInstrumentFaults;
using platform::midi::SimulatedRequest;
using testsupport::findNamedComponent;
using testsupport::ModalWindowScript;
using x58316_midi::MidiCommunicationManager;

namespace
{
juce::String text(const char* key)
{
    return CDWXResource::getString(key);
}

juce::Component* child(juce::Component& window, const char* name)
{
    return findNamedComponent(window, name);
}

bool showsOk(juce::Component& window)
{
    auto* button = child(window, "Button");
    return button != nullptr && button->isVisible() && button->isEnabled();
}

juce::String statusOf(juce::Component& window)
{
    auto* label = dynamic_cast<juce::Label*>(child(window, "StatusMessage"));
    return label != nullptr ? label->getText() : juce::String();
}

void click(juce::Component& window, const char* name)
{
    if (auto* button = dynamic_cast<juce::Button*>(child(window, name)))
        button->triggerClick();
}

// Counts only program dump requests. The cancel test uses this count both to wait until the
// receive is under way and to show that nothing is sent after the cancel.
size_t programRequests(platform::midi::SimulatedInstrument& instrument)
{
    size_t count = 0;
    for (const auto& entry : instrument.getRequestLog())
        if (entry.kind == SimulatedRequest::programDumpRequest)
            ++count;
    return count;
}

// Operations run as the MIDI commands run them: behind the progress dialog.
class OperationsBehindTheDialog : public testing::Test
{
protected:
    // Every test needs the bench's MIDI ports, and a failed assertion here stops the test before
    // any process runs.
    void SetUp() override { ASSERT_TRUE(bench.portsAreOpen()); }

    int runProcess(midi::MidiCommunicationProcess& process)
    {
        return MidiCommunicationManager::getInstance()->runProcess(&process);
    }

    testsupport::InstrumentBench bench;
};
} // namespace

TEST_F(OperationsBehindTheDialog, ReceivingTheLibraryClosesTheDialogByItselfWithEverything)
{
    // Replies a little late, so that the dialog is on screen for a while.
    SimulatedInstrumentFaults late;
    late.replyDelayMilliseconds = 2;
    bench.getInstrument().setFaults(late);

    x58316_data::LibraryData library;
    x58316_midi::ReceiveLibraryProcess process(&library);
    // The only step is done at once without clicking anything, so the dialog has to close on its
    // own when the receive ends; windowHadToBeForcedClosed then stays false.
    ModalWindowScript script({ [](juce::Component&) { return true; } });
    EXPECT_EQ(runProcess(process), 0);
    EXPECT_TRUE(script.windowWasShown());
    EXPECT_FALSE(script.windowHadToBeForcedClosed());

    const auto memory = bench.getInstrument().getMemory();
    for (int n : { 0, 37, 99 })
        EXPECT_EQ(std::memcmp(library.getProgramData(n).image, memory.programs[(size_t) n].data(), 448), 0) << n;
    EXPECT_EQ(std::memcmp(library.getTuneOctData(5).getNoteBytes(), memory.userOctaves[5].data(), 36), 0);
}

TEST_F(OperationsBehindTheDialog, AnInstrumentThatDoesNotAnswerLeavesTheTimeoutTextsUntilOk)
{
    midi::setProtocolTimeoutScaleForTesting(0.02);
    SimulatedInstrumentFaults silent;
    silent.silent = true;
    bench.getInstrument().setFaults(silent);

    x58316_data::LibraryData library;
    x58316_midi::ReceiveLibraryProcess process(&library);
    juce::String status, detail;
    ModalWindowScript script({ [&](juce::Component& window) {
        // Waits for a visible, enabled OK button before reading the status and detail texts, then
        // clicks the button to close the dialog.
        if (!showsOk(window))
            return false;
        status = statusOf(window);
        if (auto* editor = dynamic_cast<juce::TextEditor*>(child(window, "DetailMessage")))
            detail = editor->getText();
        click(window, "Button");
        return true;
    } });
    // Through the manager, the timed-out receive returns 1.
    EXPECT_EQ(runProcess(process), 1);
    EXPECT_TRUE(script.isComplete());
    EXPECT_EQ(status, text("MidiCommunicationErrorTimeout"));
    EXPECT_EQ(detail, text("MidiCommunicationErrorTimeoutDetail"));
}

TEST_F(OperationsBehindTheDialog, CancelDuringAReceiveEndsItWithTheCanceledText)
{
    // Slow replies, so that the receive is still running at the click.
    SimulatedInstrumentFaults slow;
    slow.replyDelayMilliseconds = 20;
    bench.getInstrument().setFaults(slow);

    x58316_data::LibraryData library;
    x58316_midi::ReceiveLibraryProcess process(&library);
    juce::String status;
    size_t requestsAtCancel = 0;
    ModalWindowScript script({ [&](juce::Component& window) {
                                  // Waits until five program requests have gone out, so that the
                                  // cancel lands partway through the 100 programs.
                                  if (programRequests(bench.getInstrument()) < 5)
                                      return false;
                                  click(window, "CancelButton");
                                  return true;
                              },
                               [&](juce::Component& window) {
                                   // The request count is taken once OK shows and is compared
                                   // again after runProcess returns.
                                   if (!showsOk(window))
                                       return false;
                                   requestsAtCancel = programRequests(bench.getInstrument());
                                   status = statusOf(window);
                                   click(window, "Button");
                                   return true;
                               } });
    EXPECT_EQ(runProcess(process), 1);
    EXPECT_TRUE(script.isComplete());
    EXPECT_EQ(status, text("MidiCommunicationCanceled"));
    // Fewer than 100 program requests means the cancel stopped the receive before it reached the
    // end.
    EXPECT_LT(requestsAtCancel, 100u);
    EXPECT_EQ(programRequests(bench.getInstrument()), requestsAtCancel) << "nothing is sent after the cancel";
}

TEST_F(OperationsBehindTheDialog, ATransmissionInProgressEndsBeforeTheOperationStarts)
{
    // The background transmission's inquiry is answered late.
    SimulatedInstrumentFaults slow;
    // Only the next reply, the answer to the background transmission's inquiry, is delayed by 300
    // ms. The transmission is therefore still waiting when the operation is started.
    slow.replyDelayMilliseconds = 300;
    slow.faultyReplies = 1;
    bench.getInstrument().setFaults(slow);

    auto* manager = MidiCommunicationManager::getInstance();
    manager->queueCurrentProgram(x58316_data::ProgramData());
    // Waits for that inquiry to reach the instrument, so the transmission is known to be in
    // progress.
    ASSERT_TRUE(bench.getInstrument().waitForRequests(1));

    std::atomic<bool> transmissionHadEnded { false };
    // The scripted process only inspects the log: a current-program dump already logged means the
    // background transmission finished before this operation's body ran.
    testsupport::ScriptedProcess process([&](testsupport::ScriptedProcess&) {
        for (const auto& entry : bench.getInstrument().getRequestLog())
            if (entry.kind == SimulatedRequest::currentProgramDump)
                transmissionHadEnded = true;
        return 0;
    });
    ModalWindowScript script({ [](juce::Component&) { return true; } });
    manager->setSuspended(true);
    EXPECT_EQ(runProcess(process), 0);
    manager->setSuspended(false);
    EXPECT_TRUE(transmissionHadEnded.load());
}
