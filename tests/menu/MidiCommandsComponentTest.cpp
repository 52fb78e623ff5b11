/*
 * Drives the MIDI menu commands end to end against a simulated instrument, with a timer-driven
 * watcher standing in for the user at each modal window. Each test sets the selection, the tuning
 * index, instrument faults or the write-warning preference, calls run with a command, and then
 * checks the windows seen, the instrument's request log and memory, the library, the undo history
 * and the tuning hand-overs. run builds a fresh watcher for each call, so its seen list and cancel
 * state always start empty. TearDown restores the protocol timeout scale and deletes the modal
 * dialog state singleton, so neither carries into the next test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "menu/ApplicationMenuCommands.h"
#include "menu/MidiCommands.h"
#include "midi/MidiCommunicationManager.h"
#include "midi/ProtocolTimeout.h"
#include "preferences/PreferencesData.h"
#include "support/DialogContentRun.h"
#include "support/InstrumentBench.h"
#include "support/LibraryEditFixture.h"
#include "support/ModalWindowScript.h"
#include "ui/CDWXResource.h"
#include "ui/ModalDialogState.h"
#include "ui/WriteWarningComponent.h"

using platform::midi::SimulatedInstrumentFaults;
using platform::midi::SimulatedRequest;
using testsupport::firstDifference;
using x58316_data::LibraryData;
using x58316_midi::MidiCommunicationManager;

namespace
{
using Command = bool (*)(x58316_menu::ApplicationMenuCommands&);

// Watches the modal windows a command shows, as the user would: answers the
// write warning (after running whileWarningShows, when set), notes the progress dialog, presses its Cancel once the
// instrument has seen enough requests, and confirms a failure with OK. The
// progress dialog closes by itself once the operation has succeeded, which
// may be at once when the operation ran while the window was being shown:
// it is noted as well when the program says that a modal dialog is open,
// which it says from inside the dialog's modal loop, before the operation's
// end is handled there.
class ModalWindowWatcher : private juce::Timer, private ui::ModalDialogStateObserver
{
public:
    // How the write warning is answered: ok clicks the button labelled with the CommonOK resource
    // string, cancel the one labelled CommonCancel.
    enum class WarningAnswer
    {
        ok,
        cancel,
    };

    // Registers with the modal dialog state and polls every 5 ms, and both are undone in the
    // destructor. cancelWhen is asked on each tick until Cancel has been pressed, and an empty
    // whileWarningShows is skipped.
    ModalWindowWatcher(WarningAnswer answer, std::function<bool()> cancelWhen,
                       std::function<void()> whileWarningShows = {})
        : warningAnswer(answer), shouldCancel(std::move(cancelWhen)), whileWarning(std::move(whileWarningShows))
    {
        ui::ModalDialogState::getInstance()->addListener(this);
        startTimer(5);
    }
    ~ModalWindowWatcher() override
    {
        // The timer is stopped before the listener is removed, so no tick runs against a watcher
        // that is being torn down.
        stopTimer();
        ui::ModalDialogState::getInstance()->removeListener(this);
    }

    std::vector<std::string> seen; // "warning", "progress", "cancel", "failure" in order
    // The manager's suspended flag as read when the progress dialog was first noted; run expects
    // it to be true.
    bool suspendedWhileProgressShown = false;

private:
    // Only notes the progress dialog here. Every click is left to the timer, so nothing is pressed
    // from inside the state change itself.
    void modalDialogStateChanged() override
    {
        if (auto* window = juce::Component::getCurrentlyModalComponent())
            noteProgressDialog(*window);
    }

    void timerCallback() override
    {
        auto* window = juce::Component::getCurrentlyModalComponent();
        // A window that is not showing yet is left for a later tick. A window already answered is
        // skipped, so a warning or failure dialog that lingers is not clicked twice.
        if (window == nullptr || !window->isShowing() || handled.contains(window))
            return;
        // The write warning is recognised by the WriteWarningComponent it contains. It is marked
        // handled before it is answered.
        if (testsupport::findComponentOfClass<WriteWarningComponent>(*window) != nullptr)
        {
            handled.add(window);
            seen.push_back("warning");
            // Runs before the answer is clicked, so changes made here happen while the warning is
            // still open and before the command continues.
            if (whileWarning)
                whileWarning();
            const auto key = warningAnswer == WarningAnswer::ok ? "CommonOK" : "CommonCancel";
            EXPECT_TRUE(testsupport::clickButton(*window, CDWXResource::getString(key)));
            return;
        }
        // A window that is neither the warning nor the progress dialog is left alone.
        if (!noteProgressDialog(*window))
            return;
        // A visible, enabled child named Button in the progress dialog means it is showing a
        // failure. Clicking it ends the dialog, and marking the window handled records "failure"
        // only once.
        auto* okButton = testsupport::findNamedComponent<juce::Button>(*window, "Button");
        if (okButton != nullptr && okButton->isVisible() && okButton->isEnabled())
        {
            handled.add(window);
            seen.push_back("failure");
            okButton->triggerClick();
            return;
        }
        // Cancel is pressed at most once, and only when shouldCancel agrees: with the
        // enoughRequests predicate, that is once the instrument has logged five program dump
        // requests.
        if (!cancelled && shouldCancel && shouldCancel())
            if (auto* cancel = testsupport::findNamedComponent<juce::Button>(*window, "CancelButton"))
            {
                cancelled = true;
                seen.push_back("cancel");
                cancel->triggerClick();
            }
    }

    // Whether the window is the progress dialog; notes it the first time.
    bool noteProgressDialog(juce::Component& window)
    {
        // The progress dialog is recognised by a child named MidiCommunicationDialog.
        if (testsupport::findNamedComponent(window, "MidiCommunicationDialog") == nullptr)
            return false;
        // Comparing with the last noted address stops the timer and the state-change callback from
        // both recording the same dialog. A dialog at a different address is noted again.
        if (&window != progress)
        {
            progress = &window;
            seen.push_back("progress");
            suspendedWhileProgressShown = MidiCommunicationManager::getInstance()->isSuspended();
        }
        return true;
    }

    WarningAnswer warningAnswer;
    std::function<bool()> shouldCancel;
    std::function<void()> whileWarning;
    juce::Array<juce::Component*> handled;
    // Compared by address only and never dereferenced, so it may safely outlive the window it
    // pointed to.
    juce::Component* progress = nullptr;
    bool cancelled = false;
};

using Seen = std::vector<std::string>;

// The MIDI commands against the simulated instrument, run as the menu runs
// them: behind the write warning and the progress dialog.
class MidiCommands : public testsupport::LibraryEditFixture
{
protected:
    void SetUp() override
    {
        LibraryEditFixture::SetUp();
        testsupport::prepareDialogFonts();
        // Stops the test at once if the bench's MIDI ports did not open.
        ASSERT_TRUE(bench.portsAreOpen());
        // Off by default so that commands go straight to the progress dialog; tests that need the
        // warning turn it back on.
        setWarnBeforeWriting(false);
    }

    void TearDown() override
    {
        // Undoes any shortened timeout a test set, then requires every dialog to be closed before
        // the singleton is deleted.
        midi::setProtocolTimeoutScaleForTesting(1.0);
        testsupport::expectNoDialogLeftOpen();
        delete ui::ModalDialogState::getInstance();
        LibraryEditFixture::TearDown();
    }

    static void setWarnBeforeWriting(bool warn)
    {
        x58316_preferences::PreferencesData::getInstance()->setBool(x58316_preferences::warnBeforeWritingKey, warn);
    }

    void setFaults(void (*change)(SimulatedInstrumentFaults&))
    {
        // Built from a default-constructed struct on each call, so faults set by an earlier call
        // are not carried over into this one.
        SimulatedInstrumentFaults faults;
        change(faults);
        bench.getInstrument().setFaults(faults);
    }

    // Runs the command and answers what shows; the windows seen, in order.
    Seen run(Command command, ModalWindowWatcher::WarningAnswer answer = ModalWindowWatcher::WarningAnswer::ok,
             std::function<bool()> cancelWhen = {}, std::function<void()> whileWarningShows = {})
    {
        // The watcher lives only for this call, so its timer and listener end when run returns.
        ModalWindowWatcher watcher(answer, std::move(cancelWhen), std::move(whileWarningShows));
        // The watcher answers the command's modal windows while this call is in progress. The
        // manager must be out of its suspended state once the call is over.
        EXPECT_TRUE(command(commands)) << "every MIDI command counts as handled";
        EXPECT_FALSE(MidiCommunicationManager::getInstance()->isSuspended()) << "suspended only while it runs";
        // The suspended flag is checked only when the first window seen was the progress dialog;
        // when the warning comes first, it is not checked.
        if (!watcher.seen.empty() && watcher.seen.front() == "progress")
            EXPECT_TRUE(watcher.suspendedWhileProgressShown);
        return watcher.seen;
    }

    // Numbers of the logged requests of one kind, in the order the instrument received them, for
    // example {7, 3} when program 7 was asked for before program 3.
    std::vector<int> requested(SimulatedRequest kind)
    {
        std::vector<int> numbers;
        for (const auto& entry : bench.getInstrument().getRequestLog())
            if (entry.kind == kind)
                numbers.push_back(entry.number);
        return numbers;
    }

    static bool sameBytes(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

    testsupport::InstrumentBench bench;
    x58316_menu::ApplicationMenuCommands commands;
};

// The windows expected from a command that shows no warning and succeeds.
const Seen progressOnly { "progress" };
} // namespace

TEST_F(MidiCommands, ReceiveAllReplacesTheLibraryAsOneUndoableStep)
{
    // Kept so that a single undo can be checked to restore exactly this library.
    const LibraryData before = library();

    EXPECT_EQ(run(&x58316_menu::performMidiReceiveLibrary), progressOnly) << "no question before a receive";

    const auto memory = bench.getInstrument().getMemory();
    // Every program and user scale in the library must equal the instrument's memory byte for byte
    // after the receive.
    for (int n = 0; n < LibraryData::numPrograms; ++n)
        EXPECT_TRUE(sameBytes(library().getProgramData(n).image, memory.programs[(size_t) n].data(), 448)) << n;
    for (int n = 0; n < LibraryData::numTuneScales; ++n)
        EXPECT_TRUE(sameBytes(library().getTuneScaleData(n).getNoteBytes(), memory.userScales[(size_t) n].data(), 384))
            << n;
    EXPECT_EQ(undoManager().getUndoDescription(), "Receive Library");
    EXPECT_EQ(testsupport::firstStaleHash(library()), "");

    // One undo restores the library and leaves nothing more to undo, which shows the whole receive
    // was recorded as a single step.
    ASSERT_TRUE(undoManager().undo());
    EXPECT_EQ(firstDifference(library(), before), "");
    EXPECT_FALSE(undoManager().canUndo()) << "one step";
}

TEST_F(MidiCommands, AFailedOrCancelledReceiveChangesNothing)
{
    struct Case
    {
        const char* what;
        Command command;
        void (*faults)(SimulatedInstrumentFaults&);
        bool cancel;
    };
    // Each case fails by a different route: no reply, a cancel, a NAK, broken dumps or a format
    // error. Every one must leave the library, the undo history and the edited flag untouched.
    const Case cases[] = {
        { "Receive All, silent instrument", &x58316_menu::performMidiReceiveLibrary,
          [](SimulatedInstrumentFaults& f) { f.silent = true; }, false },
        { "Receive All, cancelled", &x58316_menu::performMidiReceiveLibrary,
          [](SimulatedInstrumentFaults& f) { f.replyDelayMilliseconds = 20; }, true },
        { "Receive Programs, data load error", &x58316_menu::performMidiReceiveProgram,
          [](SimulatedInstrumentFaults& f) { f.nak = true; }, false },
        { "Receive Programs, broken dumps", &x58316_menu::performMidiReceiveProgram,
          [](SimulatedInstrumentFaults& f) { f.brokenDumps = true; }, false },
        { "Receive Tuning, data format error", &x58316_menu::performMidiReceiveTuning,
          [](SimulatedInstrumentFaults& f) { f.formatError = true; }, false },
    };

    // Timeouts are scaled down so the silent-instrument case gives up quickly; TearDown sets the
    // scale back to 1.0.
    midi::setProtocolTimeoutScaleForTesting(0.02);
    // A selection and a tuning index are set so Receive Programs and Receive Tuning have something
    // to request.
    ui::SelectedProgramStatus::getInstance()->setSelection({ 7, 3, 60 });
    x58316_data::selectedTuningIndex = 8;
    const LibraryData before = library();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        bench.getInstrument().clearRequestLog();
        setFaults(c.faults);
        // The cancel waits for five program dump requests, and the 20 ms reply delay in that case
        // keeps the receive running while they pile up.
        auto enoughRequests = [this] { return requested(SimulatedRequest::programDumpRequest).size() >= 5; };
        const auto seen = run(c.command, ModalWindowWatcher::WarningAnswer::ok,
                              c.cancel ? std::function<bool()>(enoughRequests) : std::function<bool()>());
        // Every case, including the cancel, is expected to end on the failure dialog, which the
        // watcher confirms with OK.
        EXPECT_EQ(seen.front(), "progress");
        EXPECT_EQ(seen.back(), "failure") << "the dialog shows the failure until OK";
        EXPECT_EQ(firstDifference(library(), before), "");
        EXPECT_FALSE(undoManager().canUndo());
        EXPECT_FALSE(isEdited());
    }
}

TEST_F(MidiCommands, ReceiveProgramsReplacesTheSelectedProgramsInSelectionOrderAsOneStep)
{
    ui::SelectedProgramStatus::getInstance()->setSelection({ 7, 3 });
    const LibraryData before = library();

    EXPECT_EQ(run(&x58316_menu::performMidiReceiveProgram), progressOnly);

    // Requests follow the selection order, 7 before 3, not numeric order.
    EXPECT_EQ(requested(SimulatedRequest::programDumpRequest), (std::vector<int> { 7, 3 }));
    const auto memory = bench.getInstrument().getMemory();
    // Starts as the old library with only programs 7 and 3 replaced by the received data, so a
    // change anywhere else shows up as a difference.
    auto expected = before;
    for (int n : { 7, 3 })
    {
        EXPECT_TRUE(sameBytes(library().getProgramData(n).image, memory.programs[(size_t) n].data(), 448)) << n;
        expected.getProgramData(n) = library().getProgramData(n);
    }
    EXPECT_EQ(firstDifference(library(), expected), "") << "no other program changes";
    EXPECT_EQ(testsupport::firstStaleHash(library()), "");
    EXPECT_EQ(undoManager().getUndoDescription(), "Receive Selected Programs");

    ASSERT_TRUE(undoManager().undo());
    EXPECT_EQ(firstDifference(library(), before), "");
    EXPECT_FALSE(undoManager().canUndo()) << "one step for both programs";
}

TEST_F(MidiCommands, ReceiveTuningReplacesOnlyTheSelectedUserTuning)
{
    struct Case
    {
        int selectedTuningIndex;
        SimulatedRequest request;
        int slot;
        const char* step;
    };
    // Index 8 is expected to request user scale slot 2 and index 4 user octave slot 4. Indices
    // from 6 up select a scale at the index minus 6, and lower ones select an octave.
    for (const auto& c : { Case { 8, SimulatedRequest::userScaleDumpRequest, 2, "Receive Tune Scale" },
                           Case { 4, SimulatedRequest::userOctaveDumpRequest, 4, "Receive Tune Oct" } })
    {
        SCOPED_TRACE(c.step);
        bench.getInstrument().clearRequestLog();
        x58316_data::selectedTuningIndex = (uint8_t) c.selectedTuningIndex;
        const LibraryData before = library();

        EXPECT_EQ(run(&x58316_menu::performMidiReceiveTuning), progressOnly);

        EXPECT_EQ(requested(c.request), std::vector<int> { c.slot });
        const auto memory = bench.getInstrument().getMemory();
        auto expected = before;
        if (c.request == SimulatedRequest::userScaleDumpRequest)
        {
            EXPECT_TRUE(sameBytes(library().getTuneScaleData(c.slot).getNoteBytes(),
                                  memory.userScales[(size_t) c.slot].data(), 384));
            expected.getTuneScaleData(c.slot) = library().getTuneScaleData(c.slot);
        }
        else
        {
            EXPECT_TRUE(sameBytes(library().getTuneOctData(c.slot).getNoteBytes(),
                                  memory.userOctaves[(size_t) c.slot].data(), 36));
            expected.getTuneOctData(c.slot) = library().getTuneOctData(c.slot);
        }
        // The bench's tuning must differ from the document's, or the receive could pass without
        // changing anything.
        EXPECT_NE(firstDifference(library(), before), "") << "the instrument's tuning differs from the document's";
        EXPECT_EQ(firstDifference(library(), expected), "");
        EXPECT_EQ(testsupport::firstStaleHash(library()), "");
        EXPECT_EQ(undoManager().getUndoDescription(), c.step);

        ASSERT_TRUE(undoManager().undo());
        EXPECT_EQ(firstDifference(library(), before), "");
        // Clearing the history keeps the second case's single undo from reaching back into the
        // first case's step.
        undoManager().clearUndoHistory();
    }
}

TEST_F(MidiCommands, WriteAllLeavesTheInstrumentHoldingTheLibrary)
{
    const LibraryData before = library();

    EXPECT_EQ(run(&x58316_menu::performMidiWriteLibrary), progressOnly) << "no warning while it is turned off";

    // Every program, user scale and user octave on the instrument must now equal the library's
    // copy.
    const auto memory = bench.getInstrument().getMemory();
    for (int n = 0; n < LibraryData::numPrograms; ++n)
        EXPECT_TRUE(sameBytes(memory.programs[(size_t) n].data(), library().getProgramData(n).image, 448)) << n;
    for (int n = 0; n < LibraryData::numTuneScales; ++n)
        EXPECT_TRUE(sameBytes(memory.userScales[(size_t) n].data(), library().getTuneScaleData(n).getNoteBytes(), 384))
            << n;
    for (int n = 0; n < LibraryData::numTuneOcts; ++n)
        EXPECT_TRUE(sameBytes(memory.userOctaves[(size_t) n].data(), library().getTuneOctData(n).getNoteBytes(), 36))
            << n;
    EXPECT_EQ(firstDifference(library(), before), "") << "writing changes nothing in the document";
    // Writing leaves the undo history empty, because only receives are recorded as steps.
    EXPECT_FALSE(undoManager().canUndo());
}

TEST_F(MidiCommands, EveryWriteAsksFirstWhileTheWarningIsOnAndCancelSendsNothing)
{
    struct Case
    {
        const char* what;
        Command command;
        SimulatedRequest sent;
    };
    const Case cases[] = {
        { "Write All", &x58316_menu::performMidiWriteLibrary, SimulatedRequest::programDump },
        { "Write Programs", &x58316_menu::performMidiWriteProgram, SimulatedRequest::programDump },
        { "Write Tuning", &x58316_menu::performMidiWriteTuning, SimulatedRequest::userScaleDump },
    };
    // A selection is needed so that Write Programs has a program to send.
    ui::SelectedProgramStatus::getInstance()->setSelection({ 12 });
    setWarnBeforeWriting(true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        bench.getInstrument().clearRequestLog();
        const auto memoryBefore = bench.getInstrument().getMemory();
        // Cancelling the warning must send no dump and leave memory as it was. The same command is
        // then run again with OK to show that the warning, not the command, stopped it.
        EXPECT_EQ(run(c.command, ModalWindowWatcher::WarningAnswer::cancel), Seen { "warning" });
        EXPECT_TRUE(requested(c.sent).empty());
        const auto memory = bench.getInstrument().getMemory();
        EXPECT_TRUE(memory.programs == memoryBefore.programs && memory.userScales == memoryBefore.userScales);

        EXPECT_EQ(run(c.command, ModalWindowWatcher::WarningAnswer::ok), (Seen { "warning", "progress" }));
        EXPECT_FALSE(requested(c.sent).empty());
    }
    // Trans Current Tuning leaves nothing in the request log, so a cancel is detected instead by
    // no hand-over being recorded.
    handOvers.octaves.clear();
    handOvers.scales.clear();
    EXPECT_EQ(run(&x58316_menu::performMidiTransCurrentTuning, ModalWindowWatcher::WarningAnswer::cancel),
              Seen { "warning" });
    EXPECT_EQ(handOvers.scales.size() + handOvers.octaves.size(), 0u);
}

TEST_F(MidiCommands, WriteProgramsAndWriteTuningSendTheSelectionsStoredData)
{
    ui::SelectedProgramStatus::getInstance()->setSelection({ 41, 2 });
    x58316_data::selectedTuningIndex = 3; // user octave 4
    const auto initial = bench.getInstrument().getMemory();

    EXPECT_EQ(run(&x58316_menu::performMidiWriteProgram), progressOnly);
    EXPECT_EQ(run(&x58316_menu::performMidiWriteTuning), progressOnly);
    x58316_data::selectedTuningIndex = 11; // user scale 6
    EXPECT_EQ(run(&x58316_menu::performMidiWriteTuning), progressOnly);

    // Programs are written in selection order, 41 then 2.
    EXPECT_EQ(requested(SimulatedRequest::programDump), (std::vector<int> { 41, 2 }));
    const auto memory = bench.getInstrument().getMemory();
    for (int n = 0; n < LibraryData::numPrograms; ++n)
    {
        // Only the selected programs may change; every other program must keep the bench's initial
        // contents.
        const auto* expected = n == 41 || n == 2 ? library().getProgramData(n).image : initial.programs[(size_t) n].data();
        EXPECT_TRUE(sameBytes(memory.programs[(size_t) n].data(), expected, 448)) << n;
    }
    for (int n = 0; n < LibraryData::numTuneOcts; ++n)
    {
        // Index 3 must have written user octave slot 3 and index 11 user scale slot 5, leaving
        // every other slot as it was.
        const auto* expected = n == 3 ? library().getTuneOctData(n).getNoteBytes() : initial.userOctaves[(size_t) n].data();
        EXPECT_TRUE(sameBytes(memory.userOctaves[(size_t) n].data(), expected, 36)) << n;
    }
    for (int n = 0; n < LibraryData::numTuneScales; ++n)
    {
        const auto* expected = n == 5 ? library().getTuneScaleData(n).getNoteBytes() : initial.userScales[(size_t) n].data();
        EXPECT_TRUE(sameBytes(memory.userScales[(size_t) n].data(), expected, 384)) << n;
    }
}

TEST_F(MidiCommands, TransCurrentTuningHandsTheSelectedTuningOverWithoutADialog)
{
    x58316_data::selectedTuningIndex = 4; // user octave 5
    // This command shows no window at all, so the watcher records nothing.
    EXPECT_EQ(run(&x58316_menu::performMidiTransCurrentTuning), Seen {});
    x58316_data::selectedTuningIndex = 7; // user scale 2
    EXPECT_EQ(run(&x58316_menu::performMidiTransCurrentTuning), Seen {});
    // Messages are pumped before the third run so that any deferred dialog has a chance to appear
    // and be recorded.
    testsupport::pumpMessages(50);
    EXPECT_EQ(run(&x58316_menu::performMidiTransCurrentTuning), Seen {}) << "no dialog shows late either";

    // Index 4 hands over one octave, slot 4. Index 7 and its repeat hand over scales, which makes
    // two scale hand-overs and one octave hand-over.
    ASSERT_EQ(handOvers.octaves.size(), 1u);
    EXPECT_TRUE(sameBytes(handOvers.octaves[0].getNoteBytes(), library().getTuneOctData(4).getNoteBytes(), 36));
    ASSERT_EQ(handOvers.scales.size(), 2u);
    EXPECT_TRUE(sameBytes(handOvers.scales[0].getNoteBytes(), library().getTuneScaleData(1).getNoteBytes(), 384));
    EXPECT_TRUE(x58316_data::CurrentTuneOctData::hasInstance());
    EXPECT_TRUE(x58316_data::CurrentTuneScaleData::hasInstance());
}

// Another program or tuning is selected, or the document changes, while the
// write warning is open (from the main window, the instrument, a
// hand-over): what reaches the instrument is what was selected and stored
// when the command was given.
TEST_F(MidiCommands, AWriteSendsWhatWasSelectedAndStoredWhenItWasGiven)
{
    struct Case
    {
        const char* what;
        Command command;
        std::vector<int> programs;
        uint8_t tuning;
        // Selection and tuning index set by the whileWarningShows callback, replacing programs and
        // tuning while the warning is still open.
        std::vector<int> programsWhileOpen;
        uint8_t tuningWhileOpen;
    };
    // Tuning indices are written as 6 + n for user scale slot n, and values below 6 name user
    // octaves.
    const Case cases[] = {
        { "Write Programs", &x58316_menu::performMidiWriteProgram, { 41, 2 }, 6, { 5 }, 6 },
        { "Write Tuning of user octave 4", &x58316_menu::performMidiWriteTuning, { 0 }, 3, { 0 }, 6 + 5 },
        { "Write Tuning of user scale 2", &x58316_menu::performMidiWriteTuning, { 0 }, 6 + 1, { 0 }, 6 + 2 },
        { "Write All", &x58316_menu::performMidiWriteLibrary, { 0 }, 6, { 0 }, 6 },
        { "Trans Current Tuning of user scale 3", &x58316_menu::performMidiTransCurrentTuning, { 0 }, 6 + 2, { 0 }, 4 },
    };
    setWarnBeforeWriting(true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        testsupport::fillDistinctly(library(), c.what);
        ui::SelectedProgramStatus::getInstance()->setSelection(c.programs);
        testsupport::selectTuningAsTheEditorDoes(c.tuning);
        // A snapshot of the library when the command is given. The expected memory is built from
        // it, not from the library as changed while the warning was open.
        const LibraryData atCommand = library();
        bench.getInstrument().clearRequestLog();
        handOvers = {};
        const auto initial = bench.getInstrument().getMemory();

        // The selection, the tuning and the library are all changed while the warning is open; the
        // command must still send what atCommand holds.
        const auto seen = run(c.command, ModalWindowWatcher::WarningAnswer::ok, {}, [&] {
            ui::SelectedProgramStatus::getInstance()->setSelection(c.programsWhileOpen);
            testsupport::selectTuningAsTheEditorDoes(c.tuningWhileOpen);
            testsupport::fillDistinctly(library(), "changed");
        });
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), "warning");

        // The instrument's memory as the command given then leaves it.
        const bool everything = c.command == &x58316_menu::performMidiWriteLibrary;
        const bool programs = c.command == &x58316_menu::performMidiWriteProgram;
        const bool tuning = c.command == &x58316_menu::performMidiWriteTuning;
        // Starts from the bench's memory before the command and copies in only the slots the given
        // command should write. For Trans Current Tuning nothing is copied, so memory must stay
        // unchanged.
        auto expected = initial;
        for (int n = 0; n < LibraryData::numPrograms; ++n)
            if (everything || (programs && (n == 41 || n == 2)))
                std::memcpy(expected.programs[(size_t) n].data(), atCommand.getProgramData(n).image, 448);
        for (int n = 0; n < LibraryData::numTuneScales; ++n)
            if (everything || (tuning && c.tuning == 6 + n))
                std::memcpy(expected.userScales[(size_t) n].data(), atCommand.getTuneScaleData(n).getNoteBytes(), 384);
        for (int n = 0; n < LibraryData::numTuneOcts; ++n)
            if (everything || (tuning && c.tuning == n))
                std::memcpy(expected.userOctaves[(size_t) n].data(), atCommand.getTuneOctData(n).getNoteBytes(), 36);
        const auto memory = bench.getInstrument().getMemory();
        EXPECT_TRUE(memory.programs == expected.programs);
        EXPECT_TRUE(memory.userScales == expected.userScales);
        EXPECT_TRUE(memory.userOctaves == expected.userOctaves);
        if (programs)
            EXPECT_EQ(requested(SimulatedRequest::programDump), (std::vector<int> { 41, 2 }));

        // The hand-over must carry scale slot 2 as it was when the command was given, not the
        // octave selected or the library changed while the warning was open.
        if (c.command == &x58316_menu::performMidiTransCurrentTuning)
        {
            EXPECT_TRUE(handOvers.octaves.empty());
            ASSERT_EQ(handOvers.scales.size(), 1u);
            EXPECT_TRUE(sameBytes(handOvers.scales[0].getNoteBytes(), atCommand.getTuneScaleData(2).getNoteBytes(), 384));
        }
    }
}
