/*
 * Tests the scale and octave edit buffers against the document library held by the DataCenter
 * singleton, using the library-edit fixture's undo manager, edited flag and handOvers queue.
 * Loading copies a library entry into the global edit array with bit 7 cleared. Committing writes
 * the masked bytes and a fresh MD5 back to the entry, refuses indices outside the six user
 * tunings, and queues a handover only while live transmission is on. Template paste and
 * default-octave paste go through the undo manager, target the entry picked by
 * selectedTuningIndex, and undo back to an unchanged library. TuningKind bundles one kind's
 * accessors as function pointers, so each parameterized test body runs once for scales and once
 * for octaves.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "data/SetTuneScaleEditAction.h"
#include "data/TuningTemplates.h"
#include "support/LibraryEditFixture.h"

using testsupport::firstDifference;
using testsupport::md5Of;
using testsupport::printedBy;
using x58316_data::CurrentTuneOctData;
using x58316_data::CurrentTuneScaleData;
using x58316_data::LibraryData;
using x58316_data::TuneOctData;
using x58316_data::TuneScaleData;

namespace
{
// The user scales and the user octaves go through the same steps; a case
// reaches one kind's library entries, edit buffer and operations.
struct TuningKind
{
    // Used both as the printed parameter value and as the suffix of the generated test names.
    const char* name;
    int notesSize;
    // Each accessor takes an index into the document library and returns a pointer into its
    // current entry, so a write through it changes the library.
    uint8_t* (*libraryBytes)(int index);
    juce::String* (*libraryHash)(int index);
    juce::String* (*libraryProgrammer)(int index);
    // The global edit array for this kind. Loads fill it and commits read it.
    uint8_t* editBuffer;
    void (*load)(int index);
    bool (*commit)(int index);
    // Prefix of the line a refused commit prints, followed by the formatted index.
    const char* commitDiagnostic;
};

// Goes through the singleton on every call, so each check sees the library after any commit or
// undo.
LibraryData& documentLibrary()
{
    return x58316_data::DataCenter::getInstance()->getLibraryData();
}

// The lambdas capture nothing, so they convert to the plain function pointers TuningKind holds.
const TuningKind userScale {
    "UserScale",
    TuneScaleData::notesSize,
    [](int i) { return documentLibrary().getTuneScaleData(i).getNoteBytes(); },
    [](int i) { return &documentLibrary().getTuneScaleData(i).hash; },
    [](int i) { return &documentLibrary().getTuneScaleData(i).information.programmer; },
    x58316_data::editTuneScaleNotes,
    [](int i) { CurrentTuneScaleData::getInstance()->loadTuneScale(i); },
    [](int i) { return CurrentTuneScaleData::setTuneScaleToTuningList(i); },
    "setTuneScaleToTuningList:",
};

const TuningKind userOctave {
    "UserOctave",
    TuneOctData::notesSize,
    [](int i) { return documentLibrary().getTuneOctData(i).getNoteBytes(); },
    [](int i) { return &documentLibrary().getTuneOctData(i).hash; },
    [](int i) { return &documentLibrary().getTuneOctData(i).information.programmer; },
    x58316_data::editTuneOctNotes,
    [](int i) { CurrentTuneOctData::getInstance()->loadTuneOct(i); },
    [](int i) { return CurrentTuneOctData::setTuneOctToTuningList(i); },
    "setTuneOctToTuningList:",
};

// googletest prints a parameter with this overload instead of dumping its raw bytes.
void PrintTo(const TuningKind& kind, std::ostream* os)
{
    *os << kind.name;
}

class EveryTuningKind : public testsupport::LibraryEditFixture, public testing::WithParamInterface<TuningKind>
{
};

class TuningEditBuffers : public testsupport::LibraryEditFixture
{
};
} // namespace

TEST_P(EveryTuningKind, LoadingClearsBitSevenInTheBufferWhileTheLibraryKeepsItsByteUntilACommit)
{
    const auto& kind = GetParam();
    auto* stored = kind.libraryBytes(2);
    // Bytes with bit 7 set: 0x85 must load as 0x05 and 0xff as 0x7f.
    stored[4] = 0x85;
    stored[kind.notesSize - 1] = 0xff;
    *kind.libraryHash(2) = md5Of(stored, (size_t) kind.notesSize);
    const auto hashWithHighBits = *kind.libraryHash(2);

    kind.load(2);
    EXPECT_EQ(kind.editBuffer[4], 0x05);
    EXPECT_EQ(kind.editBuffer[kind.notesSize - 1], 0x7f);
    EXPECT_EQ(std::memcmp(kind.editBuffer, stored, 4), 0);
    EXPECT_EQ(stored[4], 0x85) << "loading does not write the library";
    EXPECT_EQ(*kind.libraryHash(2), hashWithHighBits);

    const auto programmer = *kind.libraryProgrammer(2);
    kind.editBuffer[0] = 0x90; // a slider left bit 7 set
    ASSERT_TRUE(kind.commit(2));
    // Commit masks too: 0x90 becomes 0x10, and the entry's bytes that were 0x85 and 0xff become
    // 0x05 and 0x7f.
    EXPECT_EQ(stored[0], 0x10);
    EXPECT_EQ(stored[4], 0x05);
    EXPECT_EQ(stored[kind.notesSize - 1], 0x7f);
    EXPECT_EQ(kind.editBuffer[0], 0x10) << "the buffer holds 7-bit values after a commit";
    EXPECT_EQ(*kind.libraryHash(2), md5Of(stored, (size_t) kind.notesSize));
    EXPECT_EQ(*kind.libraryProgrammer(2), programmer) << "a commit keeps the texts";
}

TEST_P(EveryTuningKind, LoadingAnIndexOutsideTheUserTuningsLoadsTheFirst)
{
    const auto& kind = GetParam();
    for (int index : { -1, 6, 200 })
    {
        // Zeroing first means a match with entry 0 proves that the load actually wrote the buffer.
        std::memset(kind.editBuffer, 0, (size_t) kind.notesSize);
        const auto printed = printedBy([&] { kind.load(index); });
        EXPECT_EQ(std::memcmp(kind.editBuffer, kind.libraryBytes(0), (size_t) kind.notesSize), 0) << index;
        EXPECT_EQ(printed, "") << "the spare entry is never read";
    }
}

TEST_P(EveryTuningKind, CommitRefusesEveryIndexOutsideTheSixUserTunings)
{
    const auto& kind = GetParam();
    std::memset(kind.editBuffer, 0x01, (size_t) kind.notesSize);
    // A full copy of the library taken before the refused commits. firstDifference returning ""
    // means no field changed.
    const LibraryData before = documentLibrary();
    const struct
    {
        int index;
        const char* printed;
    } cases[] = { { 6, "006" }, { 7, "007" }, { -1, "-01" }, { INT_MIN, "-2147483648" } };

    for (const auto& c : cases)
    {
        bool committed = true;
        const auto printed = printedBy([&] { committed = kind.commit(c.index); });
        EXPECT_FALSE(committed) << c.index;
        EXPECT_EQ(printed, std::string(kind.commitDiagnostic) + c.printed + "\n");
        EXPECT_EQ(firstDifference(documentLibrary(), before), "") << c.index;
    }
    // Index 6 is the entry after the six user tunings. Both kinds' entry 6 must keep its hash, and
    // any output these reads produce is captured and not checked.
    printedBy([&] {
        EXPECT_EQ(documentLibrary().getTuneScaleData(6).hash, before.getTuneScaleData(6).hash) << "spare scale";
        EXPECT_EQ(documentLibrary().getTuneOctData(6).hash, before.getTuneOctData(6).hash) << "spare octave";
    });
}

// The name generator turns the parameters into the suffixes UserScale and UserOctave.
INSTANTIATE_TEST_SUITE_P(Kinds, EveryTuningKind, testing::Values(userScale, userOctave),
    [](const testing::TestParamInfo<TuningKind>& info) { return std::string(info.param.name); });

TEST_F(TuningEditBuffers, TemplatePasteWritesTheSelectedUserScaleUndoably)
{
    const LibraryData before = documentLibrary();
    // As the cases further down show, selection values 0 to 5 pick octave 0 to 5 and 6 to 11 pick
    // scale value minus 6, so 10 selects scale 4.
    x58316_data::selectedTuningIndex = 6 + 4;
    ASSERT_TRUE(CurrentTuneScaleData::getInstance()->pasteTuningTemplate(22));

    const auto& scale = documentLibrary().getTuneScaleData(4);
    EXPECT_EQ(std::memcmp(scale.notes, x58316_data::tuningTemplates[22], TuneScaleData::notesSize), 0);
    EXPECT_EQ(scale.hash, md5Of(scale.notes, TuneScaleData::notesSize));
    // Paste replaces the notes and hash but keeps the entry's texts.
    EXPECT_EQ(scale.information.comment, before.getTuneScaleData(4).information.comment);
    EXPECT_EQ(undoManager().getUndoDescription(), "PasteTuneScale");
    EXPECT_TRUE(isEdited());

    undoManager().undo();
    EXPECT_EQ(firstDifference(documentLibrary(), before), "");
    EXPECT_FALSE(isEdited());
}

TEST_F(TuningEditBuffers, TemplatePasteWhileAnOctaveIsSelectedGoesToTheFirstUserScale)
{
    // Value 3 selects an octave, so the scale paste falls back to scale 0.
    x58316_data::selectedTuningIndex = 3;
    ASSERT_TRUE(CurrentTuneScaleData::getInstance()->pasteTuningTemplate(0));
    EXPECT_EQ(std::memcmp(documentLibrary().getTuneScaleData(0).notes, x58316_data::tuningTemplates[0], 384), 0);
}

TEST_F(TuningEditBuffers, TemplatePasteRefusesIndicesOutsideTheTemplates)
{
    const LibraryData before = documentLibrary();
    std::memset(x58316_data::editTuneScaleNotes, 0x21, sizeof(x58316_data::editTuneScaleNotes));
    // Index 22 is accepted above and 23 is refused here, so the templates run from 0 to 22. The
    // buffer fill must survive each refusal.
    for (int index : { -1, 23, 1000, INT_MIN })
    {
        EXPECT_FALSE(CurrentTuneScaleData::getInstance()->pasteTuningTemplate(index)) << index;
        EXPECT_EQ(x58316_data::editTuneScaleNotes[100], 0x21) << index;
    }
    EXPECT_EQ(firstDifference(documentLibrary(), before), "");
    // A refused paste records no undo transaction and leaves the document unmarked.
    EXPECT_FALSE(undoManager().canUndo());
    EXPECT_FALSE(isEdited());
}

TEST_F(TuningEditBuffers, DefaultOctavePasteMarksEditedAndUndoRestoresNotesHashAndMark)
{
    // The equal-tempered octave's MD5, computed with Python's hashlib.
    constexpr const char* equalTemperedOctaveMd5 = "2f3333527d6f302605fb8e45868a84b2";
    const struct
    {
        uint8_t selectedTuningIndex;
        int octave;
    } cases[] = { { 3, 3 }, { 9, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.octave);
        const LibraryData before = documentLibrary();
        x58316_data::selectedTuningIndex = c.selectedTuningIndex;
        CurrentTuneOctData::getInstance()->pasteDefaultTuneOct();

        const auto& octave = documentLibrary().getTuneOctData(c.octave);
        for (int i = 0; i < 12; ++i)
        {
            EXPECT_EQ(octave.notes[i].note, i);
            // Both cent bytes are unsigned, so their sum is 0 only when each is 0.
            EXPECT_EQ(octave.notes[i].centH + octave.notes[i].centL, 0);
        }
        EXPECT_EQ(octave.hash, equalTemperedOctaveMd5);
        EXPECT_EQ(undoManager().getUndoDescription(), "PasteTuneOct");
        EXPECT_TRUE(isEdited());

        undoManager().undo();
        EXPECT_EQ(firstDifference(documentLibrary(), before), "");
        EXPECT_FALSE(isEdited());
    }
}

TEST_F(TuningEditBuffers, ObserversHearOfLoadsAndOfEveryUndoManagerChange)
{
    struct ScaleRecorder : x58316_data::CurrentTuneScaleDataObserver
    {
        int calls = 0;
        void currentTuneScaleDataChanged() override { ++calls; }
    } scaleRecorder;
    struct OctaveRecorder : x58316_data::CurrentTuneOctDataObserver
    {
        int calls = 0;
        void currentTuneOctDataChanged() override { ++calls; }
    } octaveRecorder;
    CurrentTuneScaleData::getInstance()->addListener(&scaleRecorder);
    CurrentTuneOctData::getInstance()->addListener(&octaveRecorder);

    CurrentTuneScaleData::getInstance()->loadTuneScale(1);
    CurrentTuneScaleData::getInstance()->loadTuneScale(2);
    // Two loads before any message pumping produce one call, so pending notifications are merged
    // and delivered asynchronously.
    EXPECT_EQ(scaleRecorder.calls, 0) << "notifications are asynchronous";
    testsupport::pumpMessages();
    EXPECT_EQ(scaleRecorder.calls, 1);
    EXPECT_EQ(octaveRecorder.calls, 0);

    undoManager().beginNewTransaction("PasteTuneScale");
    undoManager().perform(new x58316_action::SetTuneScaleEditAction(2));
    // A change through the undo manager notifies both kinds' observers, not only the scale's.
    // pumpMessagesUntil reports whether the condition was met.
    EXPECT_TRUE(testsupport::pumpMessagesUntil([&] { return scaleRecorder.calls == 2 && octaveRecorder.calls == 1; }));
    undoManager().undo();
    EXPECT_TRUE(testsupport::pumpMessagesUntil([&] { return scaleRecorder.calls == 3 && octaveRecorder.calls == 2; }));

    CurrentTuneScaleData::getInstance()->removeListener(&scaleRecorder);
    CurrentTuneOctData::getInstance()->removeListener(&octaveRecorder);
}

TEST_P(EveryTuningKind, ACommitQueuesTheCommittedNotesOnlyWhileLiveTransmissionIsOn)
{
    const auto& kind = GetParam();
    for (uint8_t live : { 0, 1 })
    {
        SCOPED_TRACE((int) live);
        x58316_data::tuningLiveTransmitEnabled = live;
        handOvers = {};
        for (int i = 0; i < kind.notesSize; ++i)
            kind.editBuffer[i] = (uint8_t) (i + live) | 0x80;

        ASSERT_TRUE(kind.commit(3));
        ASSERT_EQ(handOvers.count(), live ? 1u : 0u);
        if (live == 0)
            continue;

        // The kind is told apart by its note size: 384 for scales, 36 for octaves.
        const bool isScale = kind.notesSize == TuneScaleData::notesSize;
        const uint8_t* sent = isScale ? handOvers.scales.at(0).getNoteBytes() : handOvers.octaves.at(0).getNoteBytes();
        const auto& sentHash = isScale ? handOvers.scales.at(0).hash : handOvers.octaves.at(0).hash;
        EXPECT_EQ(std::memcmp(sent, kind.libraryBytes(3), (size_t) kind.notesSize), 0);
        // Byte 0 was (0 + 1) | 0x80 in the live pass, so the queued copy must hold the masked
        // value 1.
        EXPECT_EQ(sent[0], 1);
        EXPECT_EQ(sentHash, *kind.libraryHash(3));
    }
}

TEST_F(TuningEditBuffers, ChangedQueuesTheSelectedLibraryTuningWhileLiveTransmissionIsOn)
{
    const struct
    {
        uint8_t selectedTuningIndex;
        int scale, octave;
    } cases[] = { { 8, 2, 0 }, { 4, 0, 4 }, { 11, 5, 0 }, { 0, 0, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE((int) c.selectedTuningIndex);
        x58316_data::selectedTuningIndex = c.selectedTuningIndex;
        x58316_data::tuningLiveTransmitEnabled = 0;
        handOvers = {};
        CurrentTuneScaleData::getInstance()->changed();
        CurrentTuneOctData::getInstance()->changed();
        // With live transmission off, changed() queues nothing for either kind.
        EXPECT_EQ(handOvers.count(), 0u);

        x58316_data::tuningLiveTransmitEnabled = 1;
        CurrentTuneScaleData::getInstance()->changed();
        CurrentTuneOctData::getInstance()->changed();
        ASSERT_EQ(handOvers.scales.size(), 1u);
        ASSERT_EQ(handOvers.octaves.size(), 1u);
        EXPECT_EQ(handOvers.scales[0].hash, documentLibrary().getTuneScaleData(c.scale).hash);
        EXPECT_EQ(handOvers.octaves[0].hash, documentLibrary().getTuneOctData(c.octave).hash);
    }
}

TEST_F(TuningEditBuffers, TemplatePasteQueuesOnlyItsCommitAndLeavesTheAnnouncementToItsCaller)
{
    x58316_data::tuningLiveTransmitEnabled = 1;
    x58316_data::selectedTuningIndex = 7;
    ASSERT_TRUE(CurrentTuneScaleData::getInstance()->pasteTuningTemplate(3));
    // Only the paste's own commit is queued. Value 7 selects scale 1, and the queued copy carries
    // template 3's bytes.
    ASSERT_EQ(handOvers.count(), 1u);
    EXPECT_EQ(std::memcmp(handOvers.scales[0].notes, x58316_data::tuningTemplates[3], TuneScaleData::notesSize), 0);
}
