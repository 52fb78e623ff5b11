/*
 * Checks how a launch's command-line arguments are turned into an opened library, a program loaded
 * into the selection, an imported preset, an error dialog, or nothing at all. Each test writes
 * files into the fixture's folder, hands arguments to a fresh CommandLineProcessor bound to the
 * fixture's ApplicationStartupProcess, then inspects the library, presets, undo history and the
 * startup's fileOpened flag. fileOpened is set only when a library or program actually replaced
 * data, so the startup's automatic receive does not overwrite it.
 */
#include <gtest/gtest.h>

#include "application/ApplicationFileOperations.h"
#include "application/ApplicationFileOperationsFixture.h"
#include "application/ApplicationStartupProcess.h"
#include "application/CommandLineProcessor.h"
#include "application/LastSavedFileStatus.h"
#include "file/PresetFileManager.h"
#include "midi/MidiDeviceManager.h"
#include "support/AlertRecorder.h"
#include "support/DialogContentRun.h"
#include "ui/CDWXResource.h"

namespace
{
using x58316_application::ApplicationStartupProcess;
using x58316_application::CommandLineProcessor;

class CommandLine : public testsupport::ApplicationFileOperationsFixture
{
protected:
    // The base fixture is set up first, then dialog fonts, then a new startup process, so every
    // test starts with its own fileOpened state.
    void SetUp() override
    {
        ApplicationFileOperationsFixture::SetUp();
        testsupport::prepareDialogFonts();
        startup = std::make_unique<ApplicationStartupProcess>();
    }

    void TearDown() override
    {
        // Teardown reverses SetUp: the startup goes before the MIDI device manager instance is
        // deleted and before the base fixture is torn down.
        startup.reset();
        delete midi::MidiDeviceManager::getInstance();
        ApplicationFileOperationsFixture::TearDown();
    }

    // A processor is built per call but writes through the fixture's startup, which is why
    // fileOpened can be read after it is gone.
    void process(const juce::StringArray& arguments) { CommandLineProcessor(*startup).process(arguments); }

    std::unique_ptr<ApplicationStartupProcess> startup;
};

TEST_F(CommandLine, AnOptionWithItsValueIsSkippedAndALibraryInCapitalsIsOpened)
{
    x58316_data::LibraryData written;
    const auto file = writeLibraryFile("MY LIB.QARNLIB", "opened", &written);

    // "YES" is consumed as the value of the "-NS" option, so the third argument, despite its
    // capital extension, is the first openable file.
    process({ "-NSDocumentRevisionsDebugMode", "YES", file.getFullPathName() });

    EXPECT_EQ(testsupport::firstDifference(library(), written), "");
    EXPECT_EQ(lastSavedFile(), file.getFullPathName());
    EXPECT_TRUE(startup->fileOpened) << "the automatic receive must not overwrite it";
}

TEST_F(CommandLine, AQuotedProgramPathGoesIntoTheFirstSelectedProgram)
{
    x58316_data::LibraryData source;
    const auto file = writeLibraryFile("my program.qarnprog", "source", &source);
    // Of the selection 5, 2, 9 only the first slot, 5, receives the file's program 0; the trailing
    // library path is never used because only the first openable file counts.
    ui::SelectedProgramStatus::getInstance()->setSelection({ 5, 2, 9 });
    const auto before = library();

    process({ file.getFullPathName(), "/elsewhere/other.qarnlib" });

    EXPECT_EQ(library().getProgramData(5).hash, source.getProgramData(0).hash);
    // The snapshot from before, with only slot 5 taken from after, makes any other change show as
    // a difference.
    auto expected = before;
    expected.getProgramData(5) = library().getProgramData(5);
    EXPECT_EQ(testsupport::firstDifference(library(), expected), "") << "only program 5 changes";
    EXPECT_EQ(undoManager().getUndoDescription(), "LoadProgram");
    EXPECT_TRUE(startup->fileOpened);
}

TEST_F(CommandLine, AProgramWithNothingSelectedChangesNothing)
{
    const auto file = writeLibraryFile("p.qarnprog", "source");
    ui::SelectedProgramStatus::getInstance()->setSelection({});
    const auto before = library();

    process({ file.getFullPathName() });

    EXPECT_EQ(testsupport::firstDifference(library(), before), "");
    EXPECT_FALSE(startup->fileOpened);
}

TEST_F(CommandLine, APresetIsImportedAndTheAutomaticReceiveStillHappens)
{
    const auto file = writePresetFile("Extra.QARNPRESET", "Extra");

    process({ file.getFullPathName() });

    // Importing a preset leaves fileOpened false, so the library is still received automatically.
    ASSERT_EQ(x58316_data::DataCenter::getInstance()->getPresetLibrary().presets.size(), 1u);
    EXPECT_EQ(x58316_data::DataCenter::getInstance()->getPresetLibrary().getPresetData(0).information.dataID, "Extra");
    EXPECT_FALSE(startup->fileOpened);
}

// A missing file of each kind shows the open error: not that a file was
// damaged.
TEST_F(CommandLine, AFileThatFailsToOpenShowsItsErrorAndLeavesTheAutomaticReceiveOn)
{
    ui::SelectedProgramStatus::getInstance()->setSelection({ 5 });
    const auto before = library();
    for (const auto* name : { "missing.qarnlib", "missing.qarnprog", "missing.qarnpreset" })
    {
        // A new recorder per name keeps each file kind's alert apart from the previous
        // iteration's.
        testsupport::AlertRecorder readError;

        process({ folder.getFile(name).getFullPathName() });

        EXPECT_TRUE(readError.shown()) << name;
        EXPECT_EQ(readError.title, CDWXResource::getString("CommonErrorDialogTitle")) << name;
        EXPECT_EQ(readError.message, CDWXResource::getString("ReadErrorOpenFile")) << name;
        EXPECT_EQ(testsupport::firstDifference(library(), before), "") << name;
        EXPECT_FALSE(startup->fileOpened) << "nothing was opened, so the library is still to be received";
        testsupport::expectNoDialogLeftOpen();
    }
}

TEST_F(CommandLine, ACommandLineWhileADialogIsOpenIsDropped)
{
    const auto file = writeLibraryFile("l.qarnlib", "opened");
    const auto before = library();
    {
        ui::ScopedModalDialog anotherDialog;
        process({ file.getFullPathName() });
    }
    // Closing the dialog does not replay the command line: the library stays as it was.
    EXPECT_EQ(testsupport::firstDifference(library(), before), "");
    EXPECT_FALSE(startup->fileOpened);
}
} // namespace
