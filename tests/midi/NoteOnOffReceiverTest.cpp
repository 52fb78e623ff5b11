/*
 * Tests the note receiver, which takes short messages through handleShortMessage and records only
 * note-on and note-off. On handleAsyncUpdate it writes the global played-note and note-class flags
 * and tells each guide listener the note. Class flags depend on the selected tuning index and
 * scale page: with index 6, only notes on the shown page count; with index 0, every note counts. A
 * burst larger than the ring must not leave any key marked as held. The last test feeds notes from
 * a simulated instrument through the device manager's port.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/TuningEditState.h"
#include "midi/CDWXMidi.h"
#include "midi/MidiDeviceManager.h"
#include "midi/NoteOnOffReceiver.h"
#include "support/InstrumentBench.h"
#include "support/MessageLoop.h"
#include "ui/tuningeditor/TuningEditorState.h"

namespace
{
struct GuideRecorder : KbdGuidDisplayComponentListener
{
    void guideNoteChanged(int note) override { notes.push_back(note); }
    std::vector<int> notes;
};

class NoteInput : public testing::Test
{
protected:
    // SetUp and TearDown both reset the shared global tables, so flags set by one test cannot
    // affect another.
    void SetUp() override { resetTables(6, 5); }
    void TearDown() override { resetTables(6, 5); }

    static void resetTables(int tuningIndex, int page)
    {
        x58316_data::selectedTuningIndex = (uint8_t) tuningIndex;
        x58316_ui::tuningScalePage = (uint8_t) page;
        x58316_ui::clearPlayedNotes();
        x58316_ui::clearPlayedNoteClasses();
    }

    static void send(x58316_midi::NoteOnOffReceiver& receiver, std::vector<uint8_t> bytes)
    {
        // No source is given; the receiver is only handed the message bytes.
        receiver.handleShortMessage(nullptr, CDWXMidiMessage(bytes.data(), (uint32_t) bytes.size()));
    }

    // Adds up both flag arrays, so 0 means no note and no note class is marked anywhere.
    static int heldNotes()
    {
        int count = 0;
        for (auto flag : x58316_ui::playedNoteFlags)
            count += flag;
        for (auto flag : x58316_ui::playedNoteClassFlags)
            count += flag;
        return count;
    }
};
} // namespace

TEST_F(NoteInput, NoteMessagesOfAnyChannelSetAndClearTheFlags)
{
    struct Case
    {
        std::vector<uint8_t> message;
        int note;      // -1: nothing happens
        uint8_t held;  // flag of the note afterwards
    };
    // The cases come in on/off pairs for the same note, so every flag is clear again before each
    // non-note case checks heldNotes.
    const Case cases[] = {
        { { 0x90, 0x3C, 0x64 }, 60, 1 },
        { { 0x90, 0x3C, 0x00 }, 60, 0 },  // velocity 0 is a note-off
        { { 0x99, 0x3C, 0x64 }, 60, 1 },  // channel 10 counts the same
        { { 0x80, 0x3C, 0x40 }, 60, 0 },
        { { 0x9F, 0x7F, 0x01 }, 127, 1 },
        { { 0x8F, 0x7F, 0x7F }, 127, 0 },
        { { 0xB0, 0x3C, 0x64 }, -1, 0 },  // control change
        { { 0xE0, 0x3C, 0x64 }, -1, 0 },  // pitch bend
        { { 0xA0, 0x3C, 0x64 }, -1, 0 },  // poly aftertouch
        { { 0xD0, 0x3C }, -1, 0 },        // channel aftertouch
    };

    x58316_midi::NoteOnOffReceiver receiver(nullptr);
    GuideRecorder guides;
    receiver.addListener(&guides);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << (int) c.message[0] << " " << (int) c.message[1]);
        guides.notes.clear();
        send(receiver, c.message);
        // Called directly, so each message is fully applied before the checks, without running the
        // message loop.
        receiver.handleAsyncUpdate();
        if (c.note < 0)
        {
            EXPECT_TRUE(guides.notes.empty());
            EXPECT_EQ(heldNotes(), 0);
            continue;
        }
        EXPECT_EQ(guides.notes, std::vector<int>({ c.note }));
        EXPECT_EQ(x58316_ui::playedNoteFlags[c.note], c.held);
    }
}

TEST_F(NoteInput, ClassFlagsFollowTheShownPageOfAScaleAndEveryNoteOfAnOctave)
{
    x58316_midi::NoteOnOffReceiver receiver(nullptr);

    resetTables(6, 5); // user scale 1, notes 60-71 shown
    send(receiver, { 0x90, 61, 100 });
    send(receiver, { 0x90, 73, 100 });
    // 61 and 73 share class 1. Only 61 is on page 5, and it alone marks the class, while both set
    // their own note flag.
    receiver.handleAsyncUpdate();
    EXPECT_EQ(x58316_ui::playedNoteClassFlags[1], 1);
    EXPECT_EQ(x58316_ui::playedNoteFlags[61], 1);
    EXPECT_EQ(x58316_ui::playedNoteFlags[73], 1);

    send(receiver, { 0x80, 73, 0 }); // off page: the class flag stays
    receiver.handleAsyncUpdate();
    EXPECT_EQ(x58316_ui::playedNoteClassFlags[1], 1);
    EXPECT_EQ(x58316_ui::playedNoteFlags[73], 0);

    resetTables(0, 5); // user octave 1: every note counts
    send(receiver, { 0x90, 73, 100 });
    receiver.handleAsyncUpdate();
    EXPECT_EQ(x58316_ui::playedNoteClassFlags[1], 1);
    send(receiver, { 0x80, 73, 0 });
    receiver.handleAsyncUpdate();
    EXPECT_EQ(x58316_ui::playedNoteClassFlags[1], 0);
}

// The shown page of a user scale holds the notes 12 x page to 12 x page + 11;
// a note just outside either edge leaves the class flags alone.
TEST_F(NoteInput, ClassFlagsOfAScaleStopAtThePageEdges)
{
    struct Case
    {
        int page;
        int note;
        bool marked;
    };
    const Case cases[] = {
        { 5, 59, false }, { 5, 60, true }, { 5, 71, true }, { 5, 72, false },
        { 0, 0, true },   { 0, 11, true }, { 0, 12, false }, { 1, 11, false }, { 1, 12, true },
        { 10, 119, false }, { 10, 120, true }, { 10, 127, true },
    };
    x58316_midi::NoteOnOffReceiver receiver(nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " note " << c.note);
        resetTables(6, c.page);
        send(receiver, { 0x90, (uint8_t) c.note, 100 });
        receiver.handleAsyncUpdate();
        // c.note % 12 picks the class. For example, page 1 and note 11 is below the page's 12 to
        // 23 range, so class 11 stays clear.
        EXPECT_EQ(x58316_ui::playedNoteClassFlags[c.note % 12], c.marked ? 1 : 0);
        EXPECT_EQ(x58316_ui::playedNoteFlags[c.note], 1);

        // Marked on the page, a note-off there clears the mark again.
        send(receiver, { 0x80, (uint8_t) c.note, 0 });
        receiver.handleAsyncUpdate();
        EXPECT_EQ(x58316_ui::playedNoteClassFlags[c.note % 12], 0);
    }
}

TEST_F(NoteInput, ABurstIsDrainedInArrivalOrderByOneUpdate)
{
    x58316_midi::NoteOnOffReceiver receiver(nullptr);
    GuideRecorder guides;
    receiver.addListener(&guides);

    std::vector<int> expected;
    for (int i = 0; i < x58316_midi::NoteOnOffReceiver::ringSize; ++i)
    {
        const int note = (i * 37) % 128;
        // Notes alternate on and off without a drain in between; listeners are told on both, so
        // every event adds one entry.
        send(receiver, { (uint8_t) (i % 2 == 0 ? 0x90 : 0x80), (uint8_t) note, 100 });
        expected.push_back(note);
    }
    // Pumping lets the single posted update drain the whole ring.
    testsupport::pumpMessages(50);
    EXPECT_EQ(guides.notes, expected) << "a full ring is kept whole and drained in order";
}

TEST_F(NoteInput, AnOverflowingBurstLeavesNoKeyHeld)
{
    x58316_midi::NoteOnOffReceiver receiver(nullptr);
    GuideRecorder guides;
    receiver.addListener(&guides);

    // 600 note-ons and then their note-offs: the ring overflows and the
    // note-offs are lost.
    for (int i = 0; i < 600; ++i)
        send(receiver, { 0x90, (uint8_t) (i % 128), 100 });
    // Sent with no pumping in between, so 1200 events meet a ring that only drains when the
    // message loop runs.
    for (int i = 0; i < 600; ++i)
        send(receiver, { 0x80, (uint8_t) (i % 128), 0 });
    testsupport::pumpMessages(50);

    // Even though note-offs were lost, no note or class flag may remain set.
    EXPECT_EQ(heldNotes(), 0);
    ASSERT_GE(guides.notes.size(), 512u);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(guides.notes[(size_t) i], i % 128) << "the first 512 events are drained in order";
    // Every one of the 128 keys must be reported again after the first 512 events, so each shown
    // key gets redrawn.
    for (int n = 0; n < 128; ++n)
        EXPECT_NE(std::find(guides.notes.begin() + 512, guides.notes.end(), n), guides.notes.end())
            << "released key " << n << " is redrawn";

    // The ring works normally afterwards.
    guides.notes.clear();
    send(receiver, { 0x90, 64, 100 });
    testsupport::pumpMessages(30);
    EXPECT_EQ(guides.notes, std::vector<int>({ 64 }));
    EXPECT_EQ(x58316_ui::playedNoteFlags[64], 1);
}

TEST_F(NoteInput, NotesPlayedOnTheSimulatedInstrumentReachTheGuides)
{
    testsupport::InstrumentBench bench;
    ASSERT_TRUE(bench.portsAreOpen());
    // Attaching to the manager's port means the receiver gets what the simulated instrument sends.
    auto& port = midi::MidiDeviceManager::getInstance()->port;

    GuideRecorder guides;
    {
        x58316_midi::NoteOnOffReceiver receiver(&port);
        receiver.addListener(&guides);

        bench.getInstrument().playNote(60, 100, 200);
        ASSERT_TRUE(testsupport::pumpMessagesUntil([] { return x58316_ui::playedNoteFlags[60] == 1; }));
        EXPECT_EQ(x58316_ui::playedNoteClassFlags[0], 1);
        ASSERT_TRUE(testsupport::pumpMessagesUntil([] { return x58316_ui::playedNoteFlags[60] == 0; }));
        EXPECT_EQ(x58316_ui::playedNoteClassFlags[0], 0);
        EXPECT_EQ(guides.notes, std::vector<int>({ 60, 60 }));

        // Unsolicited traffic around a note changes nothing else.
        guides.notes.clear();
        // Only 0x99 0x48 0x40 is a note-on, for note 72. The control change, the clock byte and
        // the pitch bend around it must not change any flag or reach the listener.
        bench.getInstrument().sendBytes({ 0xB9, 0x07, 0x64, 0xF8, 0x99, 0x48, 0x40, 0xE9, 0x00, 0x40 });
        ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return ! guides.notes.empty(); }));
        testsupport::pumpMessages(30);
        EXPECT_EQ(guides.notes, std::vector<int>({ 72 }));
        EXPECT_EQ(x58316_ui::playedNoteFlags[72], 1);
    }

    // Once the receiver is gone, nothing reaches its listeners.
    guides.notes.clear();
    // The receiver left scope above, so this note must neither reach the guides nor set its flag.
    bench.getInstrument().playNote(62, 100, 10);
    testsupport::pumpMessages(100);
    EXPECT_TRUE(guides.notes.empty());
    EXPECT_EQ(x58316_ui::playedNoteFlags[62], 0);
}
