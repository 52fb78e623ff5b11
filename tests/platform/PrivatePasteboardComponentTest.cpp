#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/PrivatePasteboard.h"
#include "support/FolderCreationWatcher.h"
#include "support/ForeignClipboardOwner.h"
#include "support/HelperProcess.h"
#include "support/MessageLoop.h"
#include "support/ScopedUmask.h"
#include "support/TemporaryFolder.h"
#include "support/UnwritableFolder.h"

using platform::PrivatePasteboard;
using testsupport::HelperProcess;
using testsupport::helperSetting;

namespace
{
const juce::String programType("x58316_ProgramData");

juce::MemoryBlock patternBlock(size_t size, int seed)
{
    juce::MemoryBlock block(size);
    juce::Random random(seed);
    for (size_t i = 0; i < size; ++i)
        block[i] = (char) random.nextInt(256);
    return block;
}

// Byte for byte, also for empty blocks (the framework's comparison hands
// their null data to memcmp).
bool sameBytes(const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return a.getSize() == b.getSize() && (a.getSize() == 0 || std::memcmp(a.getData(), b.getData(), a.getSize()) == 0);
}

} // namespace

// The helpers run only inside a helper process started by the tests below.
TEST(PasteboardHelper, DISABLED_WriteAndQuit)
{
    const auto folder = helperSetting("SZO_PASTEBOARD_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as a helper process";
    juce::MemoryBlock bytes;
    ASSERT_TRUE(juce::File(helperSetting("SZO_PASTEBOARD_PAYLOAD")).loadFileAsData(bytes));
    ASSERT_TRUE(PrivatePasteboard(juce::File(folder)).write(programType, bytes));
    testsupport::pumpMessages(50);
}

TEST(PasteboardHelper, DISABLED_CopyTextAndServeIt)
{
    const auto stopFile = juce::File(helperSetting("SZO_PASTEBOARD_STOP_FILE"));
    if (helperSetting("SZO_PASTEBOARD_STOP_FILE").isEmpty())
        GTEST_SKIP() << "runs only as a helper process";
    juce::SystemClipboard::copyTextToClipboard(helperSetting("SZO_PASTEBOARD_TEXT"));
    // A round trip to the display server sends the claim on the clipboard
    // before the test is told to look.
    EXPECT_EQ(juce::SystemClipboard::getTextFromClipboard(), helperSetting("SZO_PASTEBOARD_TEXT"));
    juce::File(helperSetting("SZO_PASTEBOARD_READY_FILE")).create();
    // The owner of the clipboard answers other programs from its message loop.
    EXPECT_TRUE(testsupport::pumpMessagesUntil([&] { return stopFile.exists(); }, 20000));
}

class PrivatePasteboardTest : public testing::Test
{
protected:
    testsupport::TemporaryFolder temporary;
    juce::File folder = temporary.getFile("pasteboard");
};

TEST_F(PrivatePasteboardTest, BlocksOfAnySizeAreReadBackByteForByte)
{
    const size_t sizes[] = { 0, 1, 256, 4000, 300000 };
    for (const auto size : sizes)
    {
        const auto written = patternBlock(size, (int) size);
        ASSERT_TRUE(PrivatePasteboard(folder).write(programType, written)) << size;

        // A fresh instance on the same folder, as after a restart of the
        // application while it still owns the clipboard.
        PrivatePasteboard reader(folder);
        juce::MemoryBlock read("left alone", 10);
        EXPECT_TRUE(reader.hasItem(programType)) << size;
        ASSERT_TRUE(reader.read(programType, read)) << size;
        EXPECT_TRUE(sameBytes(read, written)) << size;
    }
}

// What the user copied is theirs alone, whatever the umask, from the moment
// its file is made: another user's program watching the folder never sees
// a file it may read.
TEST_F(PrivatePasteboardTest, TheItemFileIsTheUsersAloneFromItsCreation)
{
    ASSERT_TRUE(folder.createDirectory());
    testsupport::ScopedUmask usual(022);
    for (int write = 0; write < 2; ++write)
    {
        testsupport::FolderCreationWatcher watcher(folder);

        ASSERT_TRUE(PrivatePasteboard(folder).write(programType, patternBlock(300000, write)));

        const auto appeared = watcher.stop();
        EXPECT_FALSE(appeared.empty());
        for (const auto& appearance : appeared)
            EXPECT_EQ(appearance.widestMode & 077u, 0u) << appearance.name << " was readable by others";
        struct stat info {};
        ASSERT_EQ(::stat(folder.getChildFile(PrivatePasteboard::itemFileName).getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
}

TEST_F(PrivatePasteboardTest, OnlyTheLastWriteOfTheRightTypeIsOffered)
{
    PrivatePasteboard pasteboard(folder);
    ASSERT_TRUE(pasteboard.write(programType, patternBlock(100, 1)));
    ASSERT_TRUE(pasteboard.write(programType, patternBlock(100, 2)));

    juce::MemoryBlock read;
    ASSERT_TRUE(pasteboard.read(programType, read));
    EXPECT_EQ(read, patternBlock(100, 2));

    const juce::MemoryBlock untouched("untouched", 9);
    read = untouched;
    EXPECT_FALSE(pasteboard.hasItem("x58316_OtherData"));
    EXPECT_FALSE(pasteboard.read("x58316_OtherData", read));
    EXPECT_EQ(read, untouched);
}

TEST_F(PrivatePasteboardTest, TextCopiedInThisProcessAfterwardsHidesTheItem)
{
    PrivatePasteboard pasteboard(folder);
    ASSERT_TRUE(pasteboard.write(programType, patternBlock(64, 3)));
    EXPECT_EQ(juce::SystemClipboard::getTextFromClipboard(), pasteboard.getStoredMarker());

    juce::SystemClipboard::copyTextToClipboard("a program name copied from a text field");
    const juce::MemoryBlock untouched("untouched", 9);
    juce::MemoryBlock read = untouched;
    EXPECT_FALSE(pasteboard.hasItem(programType));
    EXPECT_FALSE(pasteboard.read(programType, read));
    EXPECT_EQ(read, untouched);

    // Copying again brings a new item back.
    ASSERT_TRUE(pasteboard.write(programType, patternBlock(64, 4)));
    EXPECT_TRUE(pasteboard.read(programType, read));
    EXPECT_EQ(read, patternBlock(64, 4));
}

TEST_F(PrivatePasteboardTest, TextThatAnotherRunningProgramCopiedHidesTheItem)
{
    PrivatePasteboard pasteboard(folder);
    ASSERT_TRUE(pasteboard.write(programType, patternBlock(64, 5)));

    const auto ready = temporary.getFile("ready");
    const auto stop = temporary.getFile("stop");
    HelperProcess other("PasteboardHelper.DISABLED_CopyTextAndServeIt", { { "SZO_PASTEBOARD_TEXT", "text from another program" },
                                                { "SZO_PASTEBOARD_READY_FILE", ready.getFullPathName() },
                                                { "SZO_PASTEBOARD_STOP_FILE", stop.getFullPathName() } });
    ASSERT_TRUE(other.hasStarted());
    ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return ready.exists(); }, 20000));

    // The other program owns the clipboard now and answers with its text.
    EXPECT_EQ(juce::SystemClipboard::getTextFromClipboard(), "text from another program");
    juce::MemoryBlock read;
    EXPECT_FALSE(pasteboard.hasItem(programType));
    EXPECT_FALSE(pasteboard.read(programType, read));
    EXPECT_EQ(read.getSize(), 0u);

    stop.create();
    EXPECT_TRUE(other.finishedWell());
}

TEST_F(PrivatePasteboardTest, AnItemWrittenByAProgramThatHasQuitIsReadBack)
{
    const auto payload = temporary.getFile("payload");
    const auto written = patternBlock(5000, 6);
    ASSERT_TRUE(payload.replaceWithData(written.getData(), written.getSize()));

    HelperProcess writer("PasteboardHelper.DISABLED_WriteAndQuit", { { "SZO_PASTEBOARD_FOLDER", folder.getFullPathName() },
                                           { "SZO_PASTEBOARD_PAYLOAD", payload.getFullPathName() } });
    ASSERT_TRUE(writer.hasStarted());
    ASSERT_TRUE(writer.finishedWell());

    // The writer has quit, so no program owns the clipboard any more (without
    // a clipboard manager the X server keeps nothing); the item stays.
    juce::MemoryBlock read;
    PrivatePasteboard pasteboard(folder);
    ASSERT_TRUE(pasteboard.read(programType, read));
    EXPECT_EQ(read, written);

    // Text copied afterwards hides it.
    juce::SystemClipboard::copyTextToClipboard("copied after the restart");
    EXPECT_FALSE(pasteboard.hasItem(programType));
}

TEST_F(PrivatePasteboardTest, DamagedOrOversizedItemFilesAreNotRead)
{
    PrivatePasteboard pasteboard(folder);
    ASSERT_TRUE(pasteboard.write(programType, patternBlock(32, 7)));
    const auto itemFile = folder.getChildFile(PrivatePasteboard::itemFileName);
    juce::MemoryBlock good;
    ASSERT_TRUE(itemFile.loadFileAsData(good));

    auto withByte = [&](size_t offset, uint8_t value) {
        auto copy = good;
        copy[offset] = (char) value;
        return copy;
    };
    struct Case
    {
        const char* what;
        juce::MemoryBlock content;
    };
    const Case cases[] = {
        { "empty file", {} },
        { "signature only", juce::MemoryBlock(good.getData(), 8) },
        { "cut in the payload", juce::MemoryBlock(good.getData(), good.getSize() - 1) },
        { "a byte too many", [&] { auto c = good; c.append("x", 1); return c; }() },
        { "wrong signature", withByte(0, 'X') },
        { "type length beyond the file", withByte(11, 0x7f) },
        { "payload length beyond the file", withByte(good.getSize() - 32 - 1, 0x40) },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(itemFile.replaceWithData(c.content.getData(), c.content.getSize())) << c.what;
        juce::MemoryBlock read("left alone", 10);
        EXPECT_FALSE(pasteboard.hasItem(programType)) << c.what;
        EXPECT_FALSE(pasteboard.read(programType, read)) << c.what;
        EXPECT_EQ(read, juce::MemoryBlock("left alone", 10)) << c.what;
    }
}

TEST_F(PrivatePasteboardTest, AnotherProgramOwningTheClipboardHidesTheItemWhateverItOffers)
{
    PrivatePasteboard pasteboard(folder);
    ASSERT_TRUE(pasteboard.write(programType, patternBlock(64, 9)));
    const auto marker = pasteboard.getStoredMarker();
    ASSERT_TRUE(pasteboard.hasItem(programType));

    struct Case
    {
        const char* what;
        std::string offeredText;
    };
    const Case cases[] = {
        // This application still owns the primary selection with the marker,
        // and the clipboard holds no text: neither may count.
        { "a picture copied in another program", {} },
        // A clipboard manager that took the clipboard over with our text.
        { "another program offering our marker", marker.toStdString() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        {
            testsupport::ForeignClipboardOwner other(c.offeredText);
            ASSERT_TRUE(other.ownsClipboard());
            juce::MemoryBlock read("left alone", 10);
            EXPECT_FALSE(pasteboard.hasItem(programType));
            EXPECT_FALSE(pasteboard.read(programType, read));
            EXPECT_EQ(read, juce::MemoryBlock("left alone", 10));
        }
        // Once it has quit, nobody owns the clipboard: as after a restart,
        // the item counts again.
        juce::MemoryBlock read;
        EXPECT_TRUE(pasteboard.read(programType, read));
        EXPECT_EQ(read, patternBlock(64, 9));
    }
}

TEST_F(PrivatePasteboardTest, AFailedWriteLeavesNoEarlierItemAndSaysWhy)
{
    const auto itemFile = folder.getChildFile(PrivatePasteboard::itemFileName);
    struct Case
    {
        const char* what;
        bool lockFolder, lockItemFile;
        size_t size;
        file::WriteError expected;
        bool clipboardLeftAlone; // else a marker of no item hides the earlier one
    };
    const Case cases[] = {
        { "a block too large", false, false, PrivatePasteboard::maximumBlockSize + 1, file::WriteError::writeData, true },
        { "a folder that cannot be written", true, false, 16, file::WriteError::openFile, true },
        { "a folder and item file that cannot be written", true, true, 16, file::WriteError::deleteFile, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PrivatePasteboard pasteboard(folder);
        ASSERT_TRUE(pasteboard.write(programType, patternBlock(16, 8)));
        const auto earlierMarker = pasteboard.getStoredMarker();
        {
            if (c.lockItemFile)
                ASSERT_TRUE(itemFile.setReadOnly(true));
            std::unique_ptr<testsupport::UnwritableFolder> locked;
            if (c.lockFolder)
            {
                locked = std::make_unique<testsupport::UnwritableFolder>(folder);
                ASSERT_TRUE(locked->isUnwritable());
            }

            auto error = file::WriteError::noError;
            EXPECT_FALSE(pasteboard.write(programType, juce::MemoryBlock(c.size, true), &error));
            EXPECT_EQ(error, c.expected);

            juce::MemoryBlock read;
            EXPECT_FALSE(pasteboard.hasItem(programType));
            EXPECT_FALSE(pasteboard.read(programType, read));
            EXPECT_EQ(read.getSize(), 0u);
            if (c.clipboardLeftAlone)
            {
                EXPECT_EQ(juce::SystemClipboard::getTextFromClipboard(), earlierMarker);
                // Gone for good, also once nobody owns the clipboard.
                EXPECT_EQ(pasteboard.getStoredMarker(), "");
            }
            else
            {
                // The file could not be touched; a marker that names no item
                // hides it.
                EXPECT_EQ(pasteboard.getStoredMarker(), earlierMarker);
                EXPECT_NE(juce::SystemClipboard::getTextFromClipboard(), earlierMarker);
                EXPECT_TRUE(juce::SystemClipboard::getTextFromClipboard().startsWith(programType));
            }
        }
        itemFile.setReadOnly(false);

        // Writable again: the next write works.
        ASSERT_TRUE(pasteboard.write(programType, patternBlock(16, 10)));
        juce::MemoryBlock read;
        ASSERT_TRUE(pasteboard.read(programType, read));
        EXPECT_EQ(read, patternBlock(16, 10));
    }
}
