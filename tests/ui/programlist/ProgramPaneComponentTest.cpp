/*
 * Tests the PROGRAM page component built as the main window builds it. It covers the layout of the
 * table and its row height, which follows the stored preference clamped to 20–40. It also checks
 * that commands invoked in the pane reach the application's command set, and how dropped files are
 * handled. Only the first library, program or preset file in a drop is opened; a program file
 * needs exactly one selected row, and a library drop is refused while a modal dialog is open.
 * SetUp creates the current-program singleton before the pane, and TearDown deletes the pane
 * before the singletons it uses.
 */
#include <gtest/gtest.h>

#include "../../application/ApplicationFileOperationsFixture.h"
#include "support/DialogContentRun.h"
#include "application/ApplicationFonts.h"
#include "application/PreferencesDataChangeBroadcaster.h"
#include "file/ProgramFileWriter.h"
#include "menu/ApplicationMenuManager.h"
#include "preferences/PreferencesData.h"
#include "support/ComponentSnapshot.h"
#include "ui/SelectedTabStatus.h"
#include "ui/programlist/ProgramPaneComponent.h"

using testsupport::firstDifference;
using testsupport::pumpMessages;
using x58316_data::LibraryData;

namespace
{
// The PROGRAM page as the main window builds it, on the display, over the
// data centre's library.
class ProgramPane : public testsupport::ApplicationFileOperationsFixture
{
protected:
    void SetUp() override
    {
        ApplicationFileOperationsFixture::SetUp();
        x58316_application::initialiseLanguageAndFonts();
        x58316_application::registerApplicationFonts();
        // The preference is set before the pane is built, so the table starts at 30.
        setRowHeightPreference(30);
        x58316_data::CurrentProgramData::getInstance(); // as at start-up, before the table
        pane = std::make_unique<ProgramPaneComponent>();
        // The pane is put on the desktop so it has a peer and real bounds. The message pump then
        // lets its asynchronous set-up run.
        pane->addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        pane->setTopLeftPosition(40, 40);
        pane->setVisible(true);
        pumpMessages(50);
    }

    void TearDown() override
    {
        // The pane goes first, because it still refers to the singletons deleted below.
        pane.reset();
        // The menu manager is deleted only if the pane created one, so the next test starts fresh.
        if (x58316_menu::ApplicationMenuManager::hasInstance())
            delete x58316_menu::ApplicationMenuManager::getInstance();
        delete application::PreferencesDataChangeBroadcaster::getInstance();
        delete ui::SelectedTabStatus::getInstance();
        ApplicationFileOperationsFixture::TearDown();
    }

    static void setRowHeightPreference(int height)
    {
        x58316_preferences::PreferencesData::getInstance()->setInt(x58316_preferences::programListHeightKey, height);
    }

    int rowHeight() { return pane->getProgramList().getTable().getRowHeight(); }

    std::unique_ptr<ProgramPaneComponent> pane;
};
} // namespace

TEST_F(ProgramPane, TheTableFillsThePageAboveTheHeadersShareAndFollowsTheRowHeightPreference)
{
    EXPECT_EQ(pane->getBounds().getWidth(), 840);
    EXPECT_EQ(pane->getHeight(), 400);
    // The left pane and the program list take the full width and the pane's height minus 70.
    EXPECT_EQ(pane->getLeftPane().getBounds(), juce::Rectangle<int>(0, 0, 840, 330));
    EXPECT_EQ(pane->getProgramList().getBounds(), juce::Rectangle<int>(0, 0, 840, 330));
    pane->setSize(840, 900);
    // Growing the pane to 900 grows the list to 830, keeping the 70-pixel share below it.
    EXPECT_EQ(pane->getProgramList().getBounds(), juce::Rectangle<int>(0, 0, 840, 830));
    EXPECT_EQ(rowHeight(), 30);

    // Heights outside the offered ones (a hand-edited file) are kept within them.
    for (const auto& [stored, expected] : { std::pair { 35, 35 }, { 99, 40 }, { 0, 20 }, { -4, 20 } })
    {
        setRowHeightPreference(stored);
        // The change is broadcast asynchronously, so messages are pumped before the row height is
        // read.
        application::PreferencesDataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
        pumpMessages(20);
        EXPECT_EQ(rowHeight(), expected) << stored;
    }

    // A pane built while the preference says 0 starts at the smallest.
    setRowHeightPreference(0);
    ProgramPaneComponent fresh;
    EXPECT_EQ(fresh.getProgramList().getTable().getRowHeight(), 20);

    pane->setSize(840, 400);
    // The pane is taken back to its first size so the saved snapshot matches the layout checked
    // above.
    testsupport::saveSnapshotForViewing(*pane, "program-pane");
}

TEST_F(ProgramPane, CommandsInvokedInThePaneReachTheApplicationsCommands)
{
    auto& commands = x58316_menu::ApplicationMenuManager::getInstance()->getCommands();
    // The pane hands commands it does not handle to the application's command set.
    EXPECT_EQ(pane->getNextCommandTarget(), &commands);

    int reached = 0;
    // Replaces the editClear action with a counter that reports success. A single call then proves
    // the invocation was routed to it.
    commands.setActionForTesting(x58316_menu::editClear, [&](x58316_menu::ApplicationMenuCommands&) {
        ++reached;
        return true;
    });
    EXPECT_TRUE(pane->invoke(juce::ApplicationCommandTarget::InvocationInfo(x58316_menu::editClear), false));
    EXPECT_EQ(reached, 1);
}

TEST_F(ProgramPane, DroppedFilesOpenTheFirstLibraryProgramOrPresetFile)
{
    LibraryData libraryInFile;
    const auto libraryFile = writeLibraryFile("LIBRARY.QARNLIB", "from the file", &libraryInFile);
    const auto programFile = folder.getFile("Lead.qarnprog");
    // The program file holds program 17 of the library file, so a drop of it can be checked
    // against that program.
    ASSERT_EQ(x58316_file::ProgramFileWriter(libraryInFile.getProgramData(17)).write(programFile),
              file::WriteError::noError);
    const auto presetFile = writePresetFile("Factory.qarnpreset", "dropped preset");
    const auto textFile = folder.getFile("notes.txt");
    ASSERT_TRUE(textFile.replaceWithText("not ours"));

    // Turns files into the list of full paths that the drag methods take.
    const auto paths = [](std::initializer_list<juce::File> files) {
        juce::StringArray list;
        for (const auto& f : files)
            list.add(f.getFullPathName());
        return list;
    };

    // A program file with two programs selected: nothing.
    ui::SelectedProgramStatus::getInstance()->setSelection({ 4, 5 });
    const LibraryData before = library();
    // The pane still shows interest in the drag; the refusal comes only when the files are
    // dropped.
    EXPECT_TRUE(pane->isInterestedInFileDrag(paths({ programFile })));
    pane->filesDropped(paths({ programFile }), 10, 10);
    EXPECT_EQ(firstDifference(library(), before), "");

    // A text file and a program, then a library: the program goes into the
    // one selected program, and the library after it is ignored.
    ui::SelectedProgramStatus::getInstance()->setSelection({ 4 });
    // The text file is skipped. The program file is the first one the pane opens, so only row 4
    // changes and the library after it is ignored.
    pane->filesDropped(paths({ textFile, programFile, libraryFile }), 10, 10);
    auto expected = before;
    expected.getProgramData(4) = libraryInFile.getProgramData(17);
    EXPECT_EQ(firstDifference(library(), expected), "");

    // While a dialog is open, a library drop is refused.
    undoManager().clearUndoHistory();
    // The undo history and edited flag are cleared, so the later library drop starts from an
    // unedited library with no undo steps.
    application::DataEditStatus::getInstance()->setEdited(false);
    {
        // While this scoped dialog exists, the pane shows no interest in the library and ignores
        // its drop.
        ui::ScopedModalDialog dialog;
        EXPECT_FALSE(pane->isInterestedInFileDrag(paths({ libraryFile })));
        pane->filesDropped(paths({ libraryFile }), 10, 10);
    }
    EXPECT_EQ(firstDifference(library(), expected), "");

    // With the dialog gone, the same drop replaces the whole library with the file's contents.
    pane->filesDropped(paths({ libraryFile }), 10, 10);
    EXPECT_EQ(firstDifference(library(), libraryInFile), "");

    const auto presetsBefore = x58316_data::DataCenter::getInstance()->getPresetLibrary().presets.size();
    pane->filesDropped(paths({ presetFile }), 10, 10);
    // Messages are pumped before the count is read again; one preset should have been added.
    pumpMessages(20);
    EXPECT_EQ(x58316_data::DataCenter::getInstance()->getPresetLibrary().presets.size(), presetsBefore + 1);

    // A text file alone draws no interest.
    EXPECT_FALSE(pane->isInterestedInFileDrag(paths({ textFile })));
    testsupport::expectNoDialogLeftOpen();
}
