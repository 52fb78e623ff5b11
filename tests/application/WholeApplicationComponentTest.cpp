#include <gtest/gtest.h>

#include <cstring>

#include "WholeApplicationFixture.h"
#include "application/ApplicationLifecycle.h"
#include "application/ApplicationStartupProcess.h"
#include "application/ApplicationUndoManager.h"
#include "application/DataEditStatus.h"
#include "application/LastSavedFileStatus.h"
#include "data/DataCenter.h"
#include "file/LibraryFileReader.h"
#include "menu/ApplicationMenuManager.h"
#include "menu/CommandIds.h"
#include "midi/MidiDeviceManager.h"
#include "platform/midi/simulator/SimulatedInstrument.h"
#include "preferences/PreferencesData.h"
#include "support/ApplicationServices.h"
#include "support/ComponentSnapshot.h"
#include "support/DialogContentRun.h"
#include "support/MessageLoop.h"
#include "support/ModalDialogDriver.h"
#include "support/ScriptedFileChooser.h"
#include "support/TemporaryFolder.h"
#include "support/VirtualMidi.h"
#include "ui/CDWXResource.h"
#include "ui/MainAppWindow.h"
#include "ui/MainComponent.h"
#include "ui/MainWindowManager.h"
#include "ui/programlist/ProgramListColumns.h"
#include "ui/programlist/ProgramListComponent.h"
#include "ui/programlist/ProgramListItemComponents.h"
#include "ui/programlist/ProgramPaneComponent.h"
#include "ui/tuningeditor/TuningEditComponent.h"
#include "ui/tuningeditor/TuningPaneComponent.h"

namespace
{
using platform::midi::SimulatedInstrumentMemory;
using testsupport::WholeApplication;
using x58316_data::LibraryData;

// Closes the first modal dialog only once the instrument scan has ended and
// its end has been delivered, as happens when the user reads an alert
// longer than the scan takes.
class CloseDialogAfterTheScan : private juce::Timer
{
public:
    CloseDialogAfterTheScan() { startTimer(20); }
    ~CloseDialogAfterTheScan() override { stopTimer(); }

    bool dialogWasShown() const noexcept { return shown; }
    bool scanEndedWhileItWasOpen() const noexcept { return scanEnded; }

private:
    void timerCallback() override
    {
        auto* dialog = testsupport::findModalDialog();
        if (dialog == nullptr)
            return;
        shown = true;
        if (!midi::MidiDeviceManager::getInstance()->scanDone)
            return;
        scanEnded = true;
        if (++ticksAfterTheScan < 10)
            return;
        stopTimer();
        testsupport::endDialog(*dialog, "OK", testsupport::DialogClose::escape);
    }

    bool shown = false;
    bool scanEnded = false;
    int ticksAfterTheScan = 0;
};

TEST_F(WholeApplication, AFileThatFailsToOpenAtStartStillLetsTheLibraryArrive)
{
    CloseDialogAfterTheScan readError;
    startApplication({ folder.getFile("missing.qarnlib").getFullPathName() });

    EXPECT_TRUE(readError.dialogWasShown());
    EXPECT_TRUE(readError.scanEndedWhileItWasOpen());
    EXPECT_FALSE(startup->fileOpened);
    EXPECT_TRUE(libraryEqualsMemory(library(), instrument->getMemory()));
    EXPECT_EQ(library().getProgramData(3).getProgramName(), "Sim Prog 004");
}

TEST_F(WholeApplication, StartEditSaveWriteQuitAndOpenTheFileAgain)
{
    // Start: the scan finds the instrument and its library is received.
    startApplication();
    ASSERT_TRUE(libraryEqualsMemory(library(), instrument->getMemory()));
    EXPECT_EQ(library().getProgramData(3).getProgramName(), "Sim Prog 004");
    const auto received = library();

    // Rename program 4 in its cell.
    auto& table = programTable().getTable();
    auto* nameCell = dynamic_cast<ProgramListItemComponentWrapper*>(
        table.getCellComponent(x58316_ui::programListColumnIds::name, 3));
    ASSERT_NE(nameCell, nullptr);
    nameCell->label.setText("Fat Bass", juce::sendNotificationSync);
    testsupport::pumpMessages(50);
    EXPECT_EQ(library().getProgramData(3).getProgramName(), std::string("Fat Bass    "));

    // Move programs 2 and 3 below program 6: the rows dragged from the table
    // and dropped on it. (The table's own tests drive the same drag with the
    // mouse; here the window system's timing under load must not decide.)
    juce::SparseSet<int> rows;
    rows.addRange({ 1, 3 });
    table.setSelectedRows(rows, juce::sendNotification);
    testsupport::pumpMessages(50);
    const auto dropPoint = table.getCellPosition(x58316_ui::programListColumnIds::vco1Wave, 5, true)
                               .getCentre()
                               .translated(0, 4);
    const juce::DragAndDropTarget::SourceDetails drop(programTable().getDragSourceDescription(rows), &table,
                                                       dropPoint);
    ASSERT_TRUE(table.isInterestedInDragSource(drop));
    table.itemDragEnter(drop);
    table.itemDragMove(drop);
    table.itemDropped(drop);
    testsupport::pumpMessages(50);
    EXPECT_EQ(library().getProgramData(4).hash, received.getProgramData(1).hash) << "moved down";
    EXPECT_EQ(library().getProgramData(5).hash, received.getProgramData(2).hash);
    EXPECT_EQ(library().getProgramData(1).getProgramName(), std::string("Fat Bass    ")) << "the renamed program moved up";

    // On the MICROTUNING page, user scale 1: one cent up for the note in the first slot.
    mainComponent().getTabs().setCurrentTabIndex(1);
    testsupport::pumpMessages(50);
    auto& page = mainComponent().getTuningPane().getEditor();
    page.getScaleButton(0).triggerClick();
    testsupport::pumpMessages(50);
    const auto scaleBefore = library().getTuneScaleData(0);
    auto& slider = page.getCentSlider(0);
    const auto now = juce::Time::getCurrentTime();
    slider.mouseWheelMove(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), { 10.0f, 9.0f },
                                           {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &slider, &slider, now, { 10.0f, 9.0f },
                                           now, 0, false),
                          { 0.0f, 0.5f, false, false, false });
    testsupport::pumpMessages(50);
    EXPECT_NE(library().getTuneScaleData(0).hash, scaleBefore.hash) << "the user scale changed";
    EXPECT_EQ(application::ApplicationUndoManager::getInstance()->getUndoDescription(), "PasteTuneScale");

    testsupport::saveSnapshotForViewing(*x58316_ui::MainWindowManager::getInstance()->getWindow(),
                                        "main-window-microtuning");
    mainComponent().getTabs().setCurrentTabIndex(0);
    testsupport::pumpMessages(50);

    // Save the library under a new name, without its extension.
    const auto file = folder.getFile("session.qarnlib");
    {
        testsupport::ScriptedFileChooser chooser({ folder.getFile("session") });
        invoke(x58316_menu::fileSaveAs);
    }
    ASSERT_TRUE(file.existsAsFile());
    EXPECT_FALSE(application::DataEditStatus::getInstance()->isEdited());
    EXPECT_TRUE(x58316_ui::MainWindowManager::getInstance()->getWindow()->getName().contains("session.qarnlib"));
    const auto edited = library();

    // Write everything to the instrument, confirming the warning.
    {
        testsupport::WhenModalDialogShows confirm([](juce::DialogWindow& warning) {
            EXPECT_TRUE(testsupport::clickButton(warning, CDWXResource::getString("CommonOK")));
        });
        invoke(x58316_menu::midiWriteLibrary);
        ASSERT_TRUE(testsupport::pumpMessagesUntil([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 20000));
        EXPECT_TRUE(confirm.dialogWasShown());
    }
    EXPECT_TRUE(libraryEqualsMemory(edited, instrument->getMemory())) << "the instrument holds what was done";

    // Quit: nothing unsaved, so no question.
    EXPECT_TRUE(x58316_application::mayQuit());
    quitApplication();

    // Start again with the file on the command line: it is opened and not
    // overwritten by an automatic receive.
    instrument->clearRequestLog();
    startApplication({ "-NSDocumentRevisionsDebugMode", "YES", file.getFullPathName() });
    EXPECT_TRUE(startup->fileOpened);
    EXPECT_TRUE(libraryEqualsMemory(library(), instrument->getMemory()));
    EXPECT_EQ(library().getProgramData(1).getProgramName(), std::string("Fat Bass    "));
    EXPECT_EQ(application::LastSavedFileStatus::getInstance()->getLastSavedFile(), file.getFullPathName());
    for (const auto& request : instrument->getRequestLog())
        EXPECT_NE(request.kind, platform::midi::SimulatedRequest::programDumpRequest) << "nothing received";

    // The file, read by itself, agrees with the instrument too.
    LibraryData fromFile;
    ASSERT_EQ(x58316_file::LibraryFileReader(fromFile).read(file), file::ReadError::noError);
    EXPECT_TRUE(libraryEqualsMemory(fromFile, instrument->getMemory()));
}
} // namespace

// A window that still fades out when the user quits (a drag image just after
// a drop) is gone with the quit: left to the framework, it would be deleted
// after the connection to the display server, and the process would crash.
TEST_F(WholeApplication, AQuitWhileAWindowFadesOutEndsTheFade)
{
    startApplication();
    juce::Component dragImage;
    dragImage.setBounds(100, 100, 200, 25);
    dragImage.addToDesktop(juce::ComponentPeer::windowIgnoresMouseClicks | juce::ComponentPeer::windowIsTemporary);
    dragImage.setVisible(true);
    testsupport::pumpMessages(20);
    auto& animator = juce::Desktop::getInstance().getAnimator();
    animator.fadeOut(&dragImage, 60000);
    ASSERT_TRUE(animator.isAnimating());

    quitApplication();
    EXPECT_FALSE(animator.isAnimating());
}

// The user may quit at once: the instrument scan that the start left waiting
// for the MIDI system stops there, leaves no port open and sends nothing later.
TEST_F(WholeApplication, AQuitWhileTheInstrumentScanWaitsStopsTheScan)
{
    startup = std::make_unique<x58316_application::ApplicationStartupProcess>();
    x58316_application::initialiseApplication(*startup, {});
    // The start returned without waiting for the scan's steps, which need the
    // message loop.
    ASSERT_TRUE(midi::MidiDeviceManager::getInstance()->scanner.isScanning());
    EXPECT_FALSE(startup->done);

    quitApplication();
    // Longer than the scan's next wait.
    testsupport::pumpMessages(300);
    for (const auto& request : instrument->getRequestLog())
        EXPECT_NE(request.kind, platform::midi::SimulatedRequest::searchRequest) << "a search request went out";
    for (int i = 0; i < virtualMidi->getNumberOfSources(); ++i)
        EXPECT_EQ(virtualMidi->getNumberOfConnections(virtualMidi->getSource(i)), 0) << "source " << i;
}
