/*
 * These tests copy programs between library slots through a CDWXClipboard bound to a temporary
 * folder, and paste raw or deliberately broken bytes. Each test takes a copy of the library before
 * pasting and compares it afterwards with firstDifference, which returns an empty string when
 * nothing changed. It also checks the undo manager. A paste that succeeds must be exactly one
 * undoable step; a refused copy or paste must leave the library, the undo history and the system
 * clipboard text untouched. Slot 7, prepared by the fixture, is the usual source.
 */
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>

#include "data/ProgramDataSerializer.h"
#include "data/SerializedSectionData.h"
#include "data/TuneScaleData.h"
#include "support/LibraryEditFixture.h"
#include "support/TemporaryFolder.h"
#include "ui/CDWXClipboard.h"
#include "ui/ProgramClipboard.h"

using testsupport::firstDifference;
using x58316_data::LibraryData;
using x58316_data::ProgramData;

namespace
{
class ProgramClipboard : public testsupport::LibraryEditFixture
{
protected:
    // Slot 7 gets a name already padded to twelve characters, which a paste must keep exactly. The
    // comment holds characters that XML escapes, so a paste that loses them in the information
    // text fails the comparisons.
    void SetUp() override
    {
        LibraryEditFixture::SetUp();
        auto& program = library().getProgramData(7);
        program.setProgramName("Glass Pad   ");
        // The hash is refreshed after the rename so that it matches the image; the first test
        // compares a pasted hash with the MD5 of the source image.
        program.updateHash();
        program.information.programmer = "Ayla";
        program.information.comment = "slow attack, <bright> & wide";
    }

    // This is declared before folder because folder's initialiser asks it for a path, and members
    // are built in declaration order.
    testsupport::TemporaryFolder temporary;
    juce::File folder = temporary.getFile("pasteboard");
};

// Builds a program container holding exactly the given sections, in the given order. Tests use it
// to write containers that lack a section or carry a damaged one.
juce::MemoryBlock programContainer(const std::vector<std::pair<std::string, juce::MemoryBlock>>& sections)
{
    data::SerializedData serialized;
    data::SerializedSectionDataWriter writer(serialized);
    for (const auto& [identifier, bytes] : sections)
        writer.addSection(identifier, bytes);
    writer.finish(x58316_data::programContainerIdentifier);
    return serialized.getBlock();
}
} // namespace

TEST_F(ProgramClipboard, ACopiedProgramPastesIntoAnotherSlotAsOneUndoableStep)
{
    CDWXClipboard copying(folder);
    ASSERT_TRUE(x58316_ui::copyProgramToClipboard(7, copying));
    // Copying must leave the undo history empty, so the two undos below reverse only the two
    // pastes.
    EXPECT_FALSE(undoManager().canUndo()) << "copying changes nothing";

    const LibraryData before = library();
    // This is a separate instance, so the program must come from the folder's contents and not
    // from state kept in the copying instance.
    const CDWXClipboard pasting(folder); // a fresh instance reading the same folder
    ASSERT_TRUE(pasting.hasProgramData());
    ASSERT_TRUE(x58316_ui::pasteProgramFromClipboard(42, pasting));

    const auto& source = library().getProgramData(7);
    const auto& pasted = library().getProgramData(42);
    EXPECT_EQ(pasted.getProgramName(), "Glass Pad   ");
    EXPECT_EQ(pasted.information.programmer, "Ayla");
    EXPECT_EQ(pasted.information.comment, "slow attack, <bright> & wide");
    EXPECT_EQ(std::memcmp(pasted.image, source.image, sizeof(source.image)), 0);
    EXPECT_EQ(pasted.hash, testsupport::md5Of(source.image, sizeof(source.image)));
    EXPECT_EQ(undoManager().getUndoDescription(), "PasteProgramData");
    EXPECT_TRUE(isEdited());

    // The clipboard keeps its program: a second paste works too.
    EXPECT_TRUE(x58316_ui::pasteProgramFromClipboard(43, pasting));
    EXPECT_EQ(library().getProgramData(43).hash, source.hash);

    // There are two undos because there were two pastes, into slots 42 and 43. Afterwards the
    // library must equal the copy taken before the first paste.
    ASSERT_TRUE(undoManager().undo());
    ASSERT_TRUE(undoManager().undo());
    EXPECT_EQ(firstDifference(library(), before), "");
}

TEST_F(ProgramClipboard, AnEmptyBlockRoundTripsButIsNoProgram)
{
    CDWXClipboard clipboard(folder);
    ASSERT_TRUE(clipboard.write({}));
    // The block starts non-empty, so a read that left it untouched would fail the size check.
    juce::MemoryBlock read("x", 1);
    ASSERT_TRUE(clipboard.read(read));
    EXPECT_EQ(read.getSize(), 0u);

    const LibraryData before = library();
    EXPECT_FALSE(x58316_ui::pasteProgramFromClipboard(3, clipboard));
    EXPECT_EQ(firstDifference(library(), before), "");
    EXPECT_FALSE(undoManager().canUndo());
}

TEST_F(ProgramClipboard, ForeignOrCorruptBytesChangeNothing)
{
    ProgramData program;
    program.setProgramName("Whole");
    // The program is serialised whole, and its image and information sections are kept apart. The
    // cases below use them to build partial containers.
    const auto whole = program.serialize().getBlock();
    const auto image = juce::MemoryBlock(program.image, ProgramData::imageSize);
    const auto information = data::informationSectionFromXml(*program.information.createXml());

    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
    };
    const Case cases[] = {
        { "text", juce::MemoryBlock("Glass Pad", 9) },
        { "a user scale container", x58316_data::TuneScaleData().serialize().getBlock() },
        { "a program container cut short", juce::MemoryBlock(whole.getData(), whole.getSize() - 20) },
        { "a program container without an image",
          programContainer({ { x58316_data::programInfoSectionIdentifier, information } }) },
        { "a program container with a short image",
          programContainer({ { x58316_data::programImageSectionIdentifier, juce::MemoryBlock(image.getData(), 100) },
                             { x58316_data::programInfoSectionIdentifier, information } }) },
        { "a program container with unreadable texts",
          programContainer({ { x58316_data::programImageSectionIdentifier, image },
                             { x58316_data::programInfoSectionIdentifier, juce::MemoryBlock("<a><b>", 6) } }) },
    };

    CDWXClipboard clipboard(folder);
    const LibraryData before = library();
    for (const auto& c : cases)
    {
        ASSERT_TRUE(clipboard.write(c.bytes)) << c.what;
        EXPECT_FALSE(x58316_ui::pasteProgramFromClipboard(5, clipboard)) << c.what;
        EXPECT_EQ(firstDifference(library(), before), "") << c.what;
        EXPECT_FALSE(undoManager().canUndo()) << c.what;

        // Decoding goes into a copy of slot 9, not into the library. Even on failure the copy's
        // image must come out unchanged, so decoding may not write part of a program before it
        // rejects the bytes.
        ProgramData target = library().getProgramData(9);
        EXPECT_FALSE(x58316_ui::decodeClipboardProgram(c.bytes, target)) << c.what;
        EXPECT_EQ(firstDifference(library(), before), "") << c.what;
        EXPECT_EQ(std::memcmp(target.image, before.getProgramData(9).image, ProgramData::imageSize), 0) << c.what;
    }

    // The same clipboard with a whole program does paste.
    ASSERT_TRUE(clipboard.write(whole));
    EXPECT_TRUE(x58316_ui::pasteProgramFromClipboard(5, clipboard));
    // The short name comes back padded to twelve characters.
    EXPECT_EQ(library().getProgramData(5).getProgramName(), "Whole       ");
}

TEST_F(ProgramClipboard, TextCopiedAfterwardsHidesTheProgramAndPasteChangesNothing)
{
    CDWXClipboard clipboard(folder);
    ASSERT_TRUE(x58316_ui::copyProgramToClipboard(7, clipboard));
    // Text put on the system clipboard after the copy must make hasProgramData false, so neither
    // paste below may apply the stale program.
    juce::SystemClipboard::copyTextToClipboard("Glass Pad   ");

    const LibraryData before = library();
    EXPECT_FALSE(clipboard.hasProgramData());
    EXPECT_FALSE(x58316_ui::pasteProgramFromClipboard(7, clipboard));
    EXPECT_FALSE(x58316_ui::pasteProgramFromClipboard(8, clipboard));
    EXPECT_EQ(firstDifference(library(), before), "");
    EXPECT_FALSE(undoManager().canUndo());
}

TEST_F(ProgramClipboard, IndicesOutsideTheLibraryAreRefused)
{
    CDWXClipboard clipboard(folder);
    ASSERT_TRUE(x58316_ui::copyProgramToClipboard(7, clipboard));
    // The system clipboard text after a successful copy. A refused copy must leave it as it is.
    const auto marker = juce::SystemClipboard::getTextFromClipboard();

    // Index 100 is already outside the library, and so is -1.
    for (int index : { -1, 100, 1000 })
    {
        EXPECT_FALSE(x58316_ui::copyProgramToClipboard(index, clipboard)) << index;
        EXPECT_FALSE(x58316_ui::pasteProgramFromClipboard(index, clipboard)) << index;
    }
    EXPECT_EQ(juce::SystemClipboard::getTextFromClipboard(), marker) << "a refused copy leaves the clipboard";
    EXPECT_FALSE(undoManager().canUndo());
}

TEST_F(ProgramClipboard, TheDefaultClipboardLivesInTheApplicationsFolder)
{
    // Called without a clipboard, copy and paste use the default pasteboard folder, which must lie
    // under XDG_CONFIG_HOME and hold Pasteboard.bin. The folder is deleted at the end so that no
    // later run finds it.
    ASSERT_TRUE(x58316_ui::copyProgramToClipboard(7));
    EXPECT_TRUE(CDWXClipboard::getPasteboardFolder().isAChildOf(
        juce::File(juce::SystemStats::getEnvironmentVariable("XDG_CONFIG_HOME", {}))));
    EXPECT_TRUE(CDWXClipboard::getPasteboardFolder().getChildFile("Pasteboard.bin").existsAsFile());
    EXPECT_TRUE(x58316_ui::pasteProgramFromClipboard(0));
    EXPECT_EQ(library().getProgramData(0).getProgramName(), "Glass Pad   ");
    CDWXClipboard::getPasteboardFolder().deleteRecursively();
}
