/*
 * Tests the renaming and scale-set edits of a library program. It checks their result kinds, their
 * undo descriptions, the raw bytes they store and that hashes stay current. storedName and
 * scaleSetByte read the program image directly rather than through accessors, so padding and the
 * exact stored byte are visible.
 */
#include <gtest/gtest.h>

#include "support/LibraryEditFixture.h"
#include "ui/programlist/ProgramListEdits.h"
#include "ui/programlist/ScaleSetItems.h"

using namespace x58316_ui;

namespace
{
class ProgramListEditsTest : public testsupport::LibraryEditFixture
{
protected:
    std::string storedName(int index)
    {
        // The name field is read as raw bytes, so trailing pad spaces are kept rather than
        // trimmed.
        const auto* bytes = library().getProgramData(index).image + x58316_data::ProgramData::nameOffset;
        return std::string(reinterpret_cast<const char*>(bytes), x58316_data::ProgramData::nameLength);
    }
    int scaleSetByte(int index) { return library().getProgramData(index).image[x58316_data::ProgramData::scaleSetOffset]; }
};
} // namespace

TEST_F(ProgramListEditsTest, RenameIsOneUndoableStepWithTheFilteredName)
{
    const auto before = library().getProgramData(7);

    // "Bass_1" is filtered (underscore to space) and padded to twelve characters before it is
    // stored.
    EXPECT_EQ(renameProgram(7, "Bass_1"), RenameResult::renamed);
    EXPECT_EQ(storedName(7), "Bass 1      ");
    EXPECT_TRUE(isEdited());
    EXPECT_EQ(undoManager().getUndoDescription(), "PasteProgramName");
    // An empty result means every program's hash matches its image after the rename.
    EXPECT_EQ(testsupport::firstStaleHash(library()), "");

    ASSERT_TRUE(undoManager().undo());
    EXPECT_EQ(std::memcmp(library().getProgramData(7).image, before.image, sizeof(before.image)), 0);
    // One undo empties the history, so the rename was exactly one step.
    EXPECT_FALSE(undoManager().canUndo());
}

TEST_F(ProgramListEditsTest, RefusedOrUnchangedNamesMakeNoUndoStep)
{
    library().getProgramData(2).setProgramName("Bass 1");
    const auto before = storedName(2);
    // All four inputs filter to the stored "Bass 1      ": padding is added, and "_" and "~"
    // become spaces. So none of them changes anything.
    const juce::String unchanged[] = { "Bass 1", "Bass 1      ", "Bass_1", "Bass~1   " };
    for (const auto& typed : unchanged)
        EXPECT_EQ(renameProgram(2, typed), RenameResult::unchanged) << typed;
    // The empty text, three non-ASCII letters and "___" leave no surviving character after
    // filtering, so they are refused.
    const juce::String refused[] = { "", juce::String(juce::CharPointer_UTF8("\xc3\xa4\xc3\xb6\xc3\xbc")), "___" };
    for (const auto& typed : refused)
        EXPECT_EQ(renameProgram(2, typed), RenameResult::refused) << typed;

    EXPECT_EQ(storedName(2), before);
    EXPECT_FALSE(undoManager().canUndo());
    EXPECT_FALSE(isEdited());
}

TEST_F(ProgramListEditsTest, EveryScaleSetItemStoresItsByteAndUndoes)
{
    // Byte 23 has no item and displays as item 1. Setting item 1 still writes, because the check
    // compares stored bytes (0 against 23), not the shown item.
    library().getProgramData(4).image[x58316_data::ProgramData::scaleSetOffset] = 23; // shows "Equal Temp"
    // The hash is recomputed after poking the byte directly, so the stale-hash check at the end
    // reflects only the edits.
    library().getProgramData(4).updateHash();

    int previous = 23;
    for (int id = 1; id <= scaleSetItemCount; ++id)
    {
        // Items 1–23 map to bytes 0–22, and items 24 onward to bytes 128 and up. For example, item
        // 24 is byte 128 and item 35 is byte 139.
        const int expected = id <= 23 ? id - 1 : id + 104;
        ASSERT_TRUE(setProgramScaleSet(4, id)) << id;
        EXPECT_EQ(scaleSetByte(4), expected) << id;
        EXPECT_EQ(undoManager().getUndoDescription(), "PasteProgramTuning");
        // A second set of the same item stores the same byte, so it returns false and adds no
        // step.
        EXPECT_FALSE(setProgramScaleSet(4, id)) << "the item already shown: " << id;

        ASSERT_TRUE(undoManager().undo());
        EXPECT_EQ(scaleSetByte(4), previous) << id;
        // Redoing restores the byte just set, so the next item's undo is checked against it
        // through previous.
        ASSERT_TRUE(undoManager().redo());
        previous = expected;
    }
    EXPECT_EQ(testsupport::firstStaleHash(library()), "");
    // Item ids 0 and 36 lie outside the item range and are rejected.
    EXPECT_FALSE(setProgramScaleSet(4, 0));
    EXPECT_FALSE(setProgramScaleSet(4, 36));
}
