/*
 * Checks each undoable edit on the library document against a hand-written expectation, then the
 * edited mark that follows the undo history. A table of ActionCase rows pairs a factory, which
 * builds an action from the live document, with a lambda that applies the same change to a copy.
 * The parameterized test performs, undoes and redoes each action through the application's undo
 * manager and compares the library with that copy after every step. The fixture tests then cover
 * transactions holding several actions, indices outside the library, the global edit buffers that
 * edit actions read, and how markSaved, undo, redo and clearing the history set the edited status.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "data/InitializeProgramDataAction.h"
#include "data/InitialProgramImage.h"
#include "data/SetLibraryDataAction.h"
#include "data/SetProgramDataAction.h"
#include "data/SetProgramNameAction.h"
#include "data/SetProgramTuningAction.h"
#include "data/SetTuneOctDataAction.h"
#include "data/SetTuneOctEditAction.h"
#include "data/SetTuneScaleDataAction.h"
#include "data/SetTuneScaleEditAction.h"
#include "support/LibraryEditFixture.h"

using testsupport::firstDifference;
using testsupport::firstStaleHash;
using testsupport::md5Of;
using testsupport::printedBy;
using x58316_data::LibraryData;
using x58316_data::ProgramData;
using x58316_data::TuneOctData;
using x58316_data::TuneScaleData;

namespace
{
// One row of the action table; its name also becomes the gtest instance name, so it must stay a
// valid identifier.
struct ActionCase
{
    const char* name;
    // Expected getSizeInUnits of the action; the parameterized test compares it exactly, so it
    // must change whenever the action's stored size changes.
    int units;
    // Creates the action from the document as it is now.
    std::function<juce::UndoableAction*()> create;
    // Writes into a copy of the document, by hand, what the action must do.
    std::function<void(LibraryData&)> applyByHand;
};

// Builds a program whose whole image is one byte value, with the given texts and a hash over the
// image, so a row's factory and its hand-written copy produce identical entries.
ProgramData makeProgram(uint8_t fill, const char* programmer, const char* comment)
{
    ProgramData program;
    std::memset(program.image, fill, sizeof(program.image));
    program.information.programmer = programmer;
    program.information.comment = comment;
    program.hash = md5Of(program.image, sizeof(program.image));
    return program;
}

TuneScaleData makeScale(uint8_t fill, const char* programmer, const char* comment)
{
    // Same as makeProgram for a user scale: the hash covers only the note bytes, not the texts.
    TuneScaleData scale;
    std::memset(scale.getNoteBytes(), fill, TuneScaleData::notesSize);
    scale.information.programmer = programmer;
    scale.information.comment = comment;
    scale.hash = md5Of(scale.getNoteBytes(), TuneScaleData::notesSize);
    return scale;
}

TuneOctData makeOctave(uint8_t fill, const char* programmer, const char* comment)
{
    // Octave counterpart of makeScale, over TuneOctData::notesSize note bytes.
    TuneOctData octave;
    std::memset(octave.getNoteBytes(), fill, TuneOctData::notesSize);
    octave.information.programmer = programmer;
    octave.information.comment = comment;
    octave.hash = md5Of(octave.getNoteBytes(), TuneOctData::notesSize);
    return octave;
}

// An edit buffer as the sliders leave it, with bit 7 set in some bytes; the
// library must only ever receive the low seven bits.
template <size_t size>
void fillEditBuffer(uint8_t (&buffer)[size])
{
    // Byte i is i*29+3 truncated to eight bits, with bit 7 forced on every fourth index: i=0 gives
    // 0x83, i=1 gives 0x20, i=4 gives 0xF7, and i=5 gives 148 (0x94), which has bit 7 set without
    // forcing.
    for (size_t i = 0; i < size; ++i)
        buffer[i] = (uint8_t) ((i * 29 + 3) | (i % 4 == 0 ? 0x80 : 0));
}

template <size_t size>
void writeMasked(uint8_t* target, const uint8_t (&buffer)[size])
{
    // Mirrors what the edit actions must commit: bit 7 cleared, so 0x83 becomes 0x03 and 0xF7
    // becomes 0x77.
    for (size_t i = 0; i < size; ++i)
        target[i] = buffer[i] & 0x7f;
}

std::vector<ActionCase> allActions()
{
    return {
        { "SetProgramDataAction", 996,
            [] { return new x58316_action::SetProgramDataAction(7, makeProgram(0x11, "Ann", "new texts")); },
            [](LibraryData& l) { l.getProgramData(7) = makeProgram(0x11, "Ann", "new texts"); } },

        { "SetProgramNameAction", 520,
            [] {
                // Reads the live library when the factory runs, so the action is built from
                // program 3 as the document holds it at the start of the test.
                auto& library = x58316_data::DataCenter::getInstance()->getLibraryData();
                return new x58316_action::SetProgramNameAction(3, library.getProgramData(3), "Brass Pad");
            },
            [](LibraryData& l) {
                auto& p = l.getProgramData(3);
                // Expected effect of the rename: twelve bytes from image offset 4 become the name
                // padded with spaces, and the hash is recomputed because the image changed.
                std::memcpy(p.image + 4, "Brass Pad   ", 12);
                p.hash = md5Of(p.image, sizeof(p.image));
            } },

        { "SetProgramTuningAction", 502,
            [] {
                auto& library = x58316_data::DataCenter::getInstance()->getLibraryData();
                return new x58316_action::SetProgramTuningAction(5, library.getProgramData(5), 17);
            },
            [](LibraryData& l) {
                auto& p = l.getProgramData(5);
                // Only image byte 38 is expected to change, to the tuning value handed to the
                // action.
                p.image[38] = 17;
                p.hash = md5Of(p.image, sizeof(p.image));
            } },

        { "InitializeProgramDataAction", 500, [] { return new x58316_action::InitializeProgramDataAction(9); },
            [](LibraryData& l) {
                auto& p = l.getProgramData(9);
                // Resets the image to the shared initial image; the information texts must
                // survive, which is why only image and hash are written here.
                std::memcpy(p.image, x58316_data::initProgramImage, sizeof(p.image));
                p.hash = md5Of(p.image, sizeof(p.image)); // the texts stay
            } },

        { "SetLibraryDataAction", 107504,
            [] {
                // fillDistinctly gives the same contents for the same tag, so building the
                // received library here and again in applyByHand yields equal data.
                LibraryData received;
                testsupport::fillDistinctly(received, "received");
                return new x58316_action::SetLibraryDataAction(received);
            },
            [](LibraryData& l) {
                LibraryData received;
                testsupport::fillDistinctly(received, "received");
                // The whole-library action is expected to replace every program, scale and octave
                // together with its texts.
                for (int i = 0; i < LibraryData::numPrograms; ++i)
                    l.getProgramData(i) = received.getProgramData(i);
                for (int i = 0; i < LibraryData::numTuneScales; ++i)
                    l.getTuneScaleData(i) = received.getTuneScaleData(i);
                for (int i = 0; i < LibraryData::numTuneOcts; ++i)
                    l.getTuneOctData(i) = received.getTuneOctData(i);
            } },

        // A tuning loaded from a file brings its own texts.
        { "SetTuneScaleDataAction", 868,
            [] { return new x58316_action::SetTuneScaleDataAction(2, makeScale(0x22, "Bea", "from a file")); },
            [](LibraryData& l) { l.getTuneScaleData(2) = makeScale(0x22, "Bea", "from a file"); } },

        { "SetTuneOctDataAction", 180,
            [] { return new x58316_action::SetTuneOctDataAction(4, makeOctave(0x33, "Cid", "from a file")); },
            [](LibraryData& l) { l.getTuneOctData(4) = makeOctave(0x33, "Cid", "from a file"); } },

        { "SetTuneScaleEditAction", 820,
            [] {
                // Fills the global edit buffer before creation, so the action sees bytes with bit
                // 7 set and must mask them.
                fillEditBuffer(x58316_data::editTuneScaleNotes);
                return new x58316_action::SetTuneScaleEditAction(1);
            },
            [](LibraryData& l) {
                auto& s = l.getTuneScaleData(1);
                // Expected commit: the masked edit bytes, with the texts kept and the hash
                // recomputed over the notes.
                writeMasked(s.getNoteBytes(), x58316_data::editTuneScaleNotes);
                s.hash = md5Of(s.getNoteBytes(), TuneScaleData::notesSize); // the texts stay
            } },

        { "SetTuneOctEditAction", 128,
            [] {
                fillEditBuffer(x58316_data::editTuneOctNotes);
                return new x58316_action::SetTuneOctEditAction(5);
            },
            [](LibraryData& l) {
                auto& o = l.getTuneOctData(5);
                writeMasked(o.getNoteBytes(), x58316_data::editTuneOctNotes);
                o.hash = md5Of(o.getNoteBytes(), TuneOctData::notesSize);
            } },
    };
}

// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const ActionCase& c, std::ostream* os)
{
    *os << c.name;
}

// Named fixture for the non-parameterized tests; LibraryEditFixture supplies library(),
// undoManager() and isEdited().
class EditActions : public testsupport::LibraryEditFixture
{
};

// A rename on the document as it is now, built the way the program table
// builds it: from a copy of the library program taken just before.
juce::UndoableAction* rename(int index, const char* name)
{
    auto& library = x58316_data::DataCenter::getInstance()->getLibraryData();
    return new x58316_action::SetProgramNameAction(index, library.getProgramData(index), name);
}

void performAlone(const char* transactionName, juce::UndoableAction* action)
{
    auto* undo = application::ApplicationUndoManager::getInstance();
    // Opens a fresh transaction so each action is undone on its own; ASSERT_TRUE in this void
    // helper returns only from the helper, so the calling test keeps running after a failed
    // perform.
    undo->beginNewTransaction(transactionName);
    ASSERT_TRUE(undo->perform(action));
}
} // namespace

// Runs the table test once per row of allActions, on the shared library fixture.
class EveryEditAction : public testsupport::LibraryEditFixture, public testing::WithParamInterface<ActionCase>
{
};

TEST_P(EveryEditAction, PerformsUndoesAndRedoesExactlyItsChange)
{
    const auto& c = GetParam();
    // before and after are value copies; after receives the hand-applied change, so the two
    // bracket what perform and undo must produce.
    const LibraryData before = library();
    LibraryData after = before;

    // Created before applyByHand touches anything, though applyByHand only changes the copy;
    // factories that read the live library see it as before.
    std::unique_ptr<juce::UndoableAction> action(c.create());
    c.applyByHand(after);
    // Guards against a row whose expectation equals the start, which would let a no-op action
    // pass.
    ASSERT_FALSE(firstDifference(after, before).empty()) << "the case must change something";
    EXPECT_EQ(action->getSizeInUnits(), c.units);
    // A null coalesced result, even for the action with itself, means the undo manager never
    // merges two of these actions.
    EXPECT_EQ(action->createCoalescedAction(action.get()), nullptr);
    EXPECT_FALSE(isEdited());

    undoManager().beginNewTransaction(c.name);
    // perform takes ownership of the action, hence release instead of get.
    ASSERT_TRUE(undoManager().perform(action.release()));
    EXPECT_EQ(firstDifference(library(), after), "") << "after perform";
    // Every entry's stored hash must still match its contents after perform.
    EXPECT_EQ(firstStaleHash(library()), "");
    EXPECT_TRUE(isEdited());

    ASSERT_TRUE(undoManager().undo());
    EXPECT_EQ(firstDifference(library(), before), "") << "after undo";
    EXPECT_FALSE(isEdited());

    // The edit buffers may have moved on meanwhile: redo uses what the edit
    // actions captured when they were made.
    std::memset(x58316_data::editTuneScaleNotes, 0x7f, sizeof(x58316_data::editTuneScaleNotes));
    std::memset(x58316_data::editTuneOctNotes, 0x7f, sizeof(x58316_data::editTuneOctNotes));
    // Had redo re-read the buffers, the two edit rows would commit all 0x7f bytes and differ from
    // after.
    ASSERT_TRUE(undoManager().redo());
    EXPECT_EQ(firstDifference(library(), after), "") << "after redo";
    EXPECT_TRUE(isEdited());
}

// Each row becomes one test instance named after ActionCase::name.
INSTANTIATE_TEST_SUITE_P(Table, EveryEditAction, testing::ValuesIn(allActions()),
    [](const testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

TEST_F(EditActions, EditActionsLeaveTheCommittedBytesInTheEditBuffer)
{
    fillEditBuffer(x58316_data::editTuneScaleNotes);
    uint8_t captured[TuneScaleData::notesSize];
    writeMasked(captured, x58316_data::editTuneScaleNotes);
    // The action reads the buffer at creation, while it holds the unmasked bytes that captured was
    // masked from.
    performAlone("PasteTuneScale", new x58316_action::SetTuneScaleEditAction(0));

    // Clearing the buffer between perform and undo lets undo and redo each show whether they write
    // into it.
    std::memset(x58316_data::editTuneScaleNotes, 0, sizeof(x58316_data::editTuneScaleNotes));
    undoManager().undo();
    // Byte 1 was 0x20 before clearing, so 0 here shows undo wrote nothing there.
    EXPECT_EQ(x58316_data::editTuneScaleNotes[1], 0) << "undo leaves the buffer alone";
    undoManager().redo();
    // Redo writes the committed, masked bytes back into the edit buffer, not the unmasked ones
    // fillEditBuffer left.
    EXPECT_EQ(std::memcmp(x58316_data::editTuneScaleNotes, captured, sizeof(captured)), 0);
}

TEST_F(EditActions, UndoingOneTransactionRestoresEveryActionInIt)
{
    const LibraryData before = library();
    undoManager().beginNewTransaction("ClearProgramData");
    // All three actions join the single ClearProgramData transaction.
    for (int index : { 1, 2, 3 })
        undoManager().perform(new x58316_action::InitializeProgramDataAction(index));
    EXPECT_EQ(undoManager().getNumActionsInCurrentTransaction(), 3) << "actions never merge";
    for (int index : { 1, 2, 3 })
    {
        EXPECT_EQ(std::memcmp(library().getProgramData(index).image, x58316_data::initProgramImage, 448), 0);
        // Initializing replaces the image but not the comment, which must equal the one held
        // before.
        const auto& comment = library().getProgramData(index).information.comment;
        EXPECT_EQ(comment, before.getProgramData(index).information.comment);
    }

    // One undo reverts the whole transaction, after which nothing remains to undo.
    undoManager().undo();
    EXPECT_EQ(firstDifference(library(), before), "");
    EXPECT_FALSE(undoManager().canUndo());
    EXPECT_FALSE(isEdited());
}

TEST_F(EditActions, AnIndexOutOfRangeReachesOnlyTheSpareEntry)
{
    const LibraryData before = library();
    const auto scale = makeScale(0x44, "Dee", "spare");
    // Scale index 6 is one past the last accepted one, so the action's write lands in the spare
    // entry and prints the number error.
    std::string printed = printedBy([&] {
        performAlone("LoadTuneScale", new x58316_action::SetTuneScaleDataAction(6, scale));
    });
    EXPECT_NE(printed.find("Tune Scale Number Error: 6\n"), std::string::npos) << printed;
    EXPECT_EQ(firstDifference(library(), before), "");
    // The spare kept the scale; this read prints the diagnostic again, which printedBy swallows.
    printedBy([&] { EXPECT_EQ(library().getTuneScaleData(6).hash, scale.hash); });

    // Undo also goes through the bad index, printing again while the real entries stay as before.
    printed = printedBy([&] { undoManager().undo(); });
    EXPECT_NE(printed.find("Tune Scale Number Error: 6\n"), std::string::npos) << printed;
    EXPECT_EQ(firstDifference(library(), before), "");
}

TEST_F(EditActions, AnEditActionForAnIndexOutsideTheUserTuningsIsRefused)
{
    const LibraryData before = library();
    fillEditBuffer(x58316_data::editTuneOctNotes);
    // Starts true so the check below sees perform's own false answer; printedBy only silences what
    // the refusal prints.
    bool performed = true;
    printedBy([&] {
        undoManager().beginNewTransaction("PasteTuneOct");
        performed = undoManager().perform(new x58316_action::SetTuneOctEditAction(6));
    });
    EXPECT_FALSE(performed);
    // A refused perform leaves nothing to undo and does not set the edited mark.
    EXPECT_FALSE(undoManager().canUndo());
    EXPECT_FALSE(isEdited());
    EXPECT_EQ(firstDifference(library(), before), "");
}

// The edited mark without saves: it is set while any of the history since
// the document was opened is applied.
TEST_F(EditActions, EditedMarkClearsWhenTheFirstEditIsUndone)
{
    // Records each edited-status value the listener is told, in order.
    struct Recorder : application::DataEditStatusListener
    {
        std::vector<bool> calls;
        void dataEditStatusChanged(const bool& edited) override { calls.push_back(edited); }
    } recorder;
    // The recorder lives on this test's stack, so it is removed again on the last line before it
    // goes out of scope.
    application::DataEditStatus::getInstance()->addListener(&recorder);

    performAlone("PasteProgramName", rename(3, "First"));
    performAlone("PasteProgramName", rename(3, "Second"));
    // Pumps messages before the status is read, so notifications that travel through the message
    // loop have arrived.
    testsupport::pumpMessages();
    EXPECT_TRUE(isEdited());

    undoManager().undo();
    EXPECT_TRUE(isEdited()) << "the first rename is still applied";
    // Undoing Second restores First, padded with spaces to twelve characters.
    EXPECT_EQ(library().getProgramData(3).getProgramName(), "First       ");
    undoManager().undo();
    EXPECT_FALSE(isEdited());
    testsupport::pumpMessages();
    // Two performs and two undos produce only one true and one false: the listener hears only
    // changes of the mark.
    EXPECT_EQ(recorder.calls, (std::vector<bool> { true, false }));
    application::DataEditStatus::getInstance()->removeListener(&recorder);
}

// After a save the document is unedited exactly while the undo history
// stands where it stood at the save.
TEST_F(EditActions, EditedMarkFollowsTheSavePoint)
{
    auto* status = application::DataEditStatus::getInstance();
    performAlone("PasteProgramName", rename(3, "A"));
    performAlone("PasteProgramName", rename(4, "B"));
    // The save point is the history with both A and B applied.
    status->markSaved();
    EXPECT_FALSE(isEdited());

    enum Step { undo, redo, renameAnother };
    const struct
    {
        Step step;
        bool edited;
        const char* why;
    } steps[] = {
        { undo, true, "B undone" },
        { undo, true, "nothing applied, but the file holds A and B" },
        { redo, true, "A alone" },
        { redo, false, "back where the file was saved" },
        { undo, true, "A alone" },
        { renameAnother, true, "A and C: B can never come back" },
        { undo, true, "A alone was never saved" },
        { redo, true, "A and C" },
    };
    // Each step acts on the history the previous step left; why explains the expected mark.
    for (const auto& s : steps)
    {
        if (s.step == undo)
            undoManager().undo();
        else if (s.step == redo)
            undoManager().redo();
        else
            performAlone("PasteProgramName", rename(5, "C"));
        EXPECT_EQ(isEdited(), s.edited) << s.why;
    }
}

TEST_F(EditActions, SavingWithNothingAppliedKeepsTheStartAsTheSavePoint)
{
    performAlone("PasteProgramName", rename(3, "A"));
    undoManager().undo();
    // Saving with nothing applied makes the empty history the save point.
    application::DataEditStatus::getInstance()->markSaved();

    undoManager().redo();
    EXPECT_TRUE(isEdited());
    undoManager().undo();
    EXPECT_FALSE(isEdited());
}

// Opening a file clears the history and marks the document saved.
TEST_F(EditActions, AfterOpeningAFileUndoingTheFirstEditClearsTheMark)
{
    performAlone("PasteProgramName", rename(3, "Old"));
    // Clearing the history and then marking saved together stand for opening a file.
    undoManager().clearUndoHistory();
    application::DataEditStatus::getInstance()->markSaved();
    EXPECT_FALSE(isEdited());

    performAlone("PasteProgramName", rename(3, "New"));
    EXPECT_TRUE(isEdited());
    undoManager().undo();
    EXPECT_FALSE(isEdited());
    // The Old rename went with the cleared history, so undoing New leaves nothing to undo.
    EXPECT_FALSE(undoManager().canUndo());
}
