/*
 * Tests the preset window end to end on a real display. It covers where the window opens and how
 * its bounds are stored in the preferences, what its tree of presets and programs shows, and what
 * choosing a program sends to a simulated instrument. It also covers how the window reacts to
 * preference changes, drags and the window manager's close request. The fixture starts each test
 * with a fresh preferences file written with defaults and with the fonts registered, and tears
 * down the window manager, the change broadcasters, the fonts and the preferences in that order.
 * Presets are placed directly in the DataCenter's preset library, and rows are reached by index
 * through the window's content tree.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>

#include "application/ApplicationFonts.h"
#include "application/PreferencesDataChangeBroadcaster.h"
#include "data/PresetDataChangeBroadcaster.h"
#include "data/SafeXmlParser.h"
#include "platform/midi/simulator/SimulatedInstrumentMemory.h"
#include "platform/WindowSystemEventPump.h"
#include "preferences/PreferencesData.h"
#include "support/ComponentSnapshot.h"
#include "support/InstrumentBench.h"
#include "support/LibraryEditFixture.h"
#include "support/QueuedCloseRequest.h"
#include "support/ScreenPicture.h"
#include "support/ShownWindowRecorder.h"
#include "support/WindowFrames.h"
#include "ui/FontLibrary.h"
#include "ui/presetwindow/PresetDataItem.h"
#include "ui/presetwindow/PresetListComponent.h"
#include "ui/presetwindow/PresetRootItem.h"
#include "ui/presetwindow/PresetWindowManager.h"

// After the other headers: the X headers define names they use.
#include <X11/Xutil.h>

using namespace x58316_preferences;
using testsupport::pumpMessages;
using testsupport::pumpMessagesUntil;
using x58316_data::CurrentProgramData;
using x58316_ui::PresetWindowManager;

namespace
{
class PresetWindow : public testsupport::LibraryEditFixture
{
protected:
    void SetUp() override
    {
        LibraryEditFixture::SetUp();
        // A PreferencesData left from earlier work is deleted first, so the defaults below go into
        // a new instance and a new file.
        if (PreferencesData::hasInstance())
            delete PreferencesData::getInstance();
        PreferencesData::getPreferencesFile().deleteFile();
        PreferencesData::getInstance()->writeDefaults();
        x58316_application::initialiseLanguageAndFonts();
        x58316_application::registerApplicationFonts();
    }

    void TearDown() override
    {
        // The window manager is deleted first because deleting it writes the window's bounds to
        // the preferences, which must still exist; the pump then runs any messages the window left
        // behind.
        delete PresetWindowManager::getInstance();
        pumpMessages(1);
        delete data::PresetDataChangeBroadcaster::getInstance();
        delete application::PreferencesDataChangeBroadcaster::getInstance();
        delete ui::FontLibrary::getInstance();
        delete PreferencesData::getInstance();
        PreferencesData::getPreferencesFile().deleteFile();
        LibraryEditFixture::TearDown();
    }

    static PreferencesData& preferences() { return *PreferencesData::getInstance(); }
    static std::vector<x58316_data::PresetData>& presets()
    {
        return x58316_data::DataCenter::getInstance()->getPresetLibrary().presets;
    }

    // Presets named "Preset <i>" with their own program names.
    static void makePresets(std::initializer_list<int> programCounts)
    {
        // Preset i gets the name Preset i, the dataID preset-id-i and numOfProg taken from the
        // list. Every one of its numPrograms programs gets its own name and image.
        presets().clear();
        for (const int count : programCounts)
        {
            x58316_data::PresetData preset;
            const int i = (int) presets().size();
            preset.information.name = "Preset " + juce::String(i);
            preset.information.dataID = "preset-id-" + juce::String(i);
            preset.information.numOfProg = count;
            for (int p = 0; p < x58316_data::PresetData::numPrograms; ++p)
            {
                auto& program = preset.getProgramData(p);
                program.setProgramName(("P" + juce::String(i) + " Prog " + juce::String(p)).toStdString());
                // Byte 60 becomes (i*13 + p) masked to 0..127; for example, preset 2, program 57
                // gives 83, so programs and presets differ in content.
                program.image[60] = (uint8_t) ((i * 13 + p) & 0x7f); // distinct images
                program.updateHash();
            }
            presets().push_back(preset);
        }
    }

    // The application handles the display server's events as they come from
    // its main window on, which is open whenever the preset window is: what
    // a round trip read into the client library's queue (a close request
    // among it) waits there no longer than a frame.
    platform::WindowSystemEventPump eventPump;

    static x58316_ui::PresetWindow& openWindow()
    {
        // showWindow both creates the single window and brings it up again; tests always reach the
        // window through the manager afterwards.
        PresetWindowManager::getInstance()->showWindow();
        auto* window = PresetWindowManager::getInstance()->getWindow();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    static PresetListComponent& listOf(x58316_ui::PresetWindow& window)
    {
        return *dynamic_cast<PresetListComponent*>(window.getContentComponent());
    }

    static juce::TreeViewItem& presetRow(x58316_ui::PresetWindow& window, int preset)
    {
        // The root item is hidden. Its sub items are the preset rows in library order, and each
        // preset row's sub items are its program rows.
        return *listOf(window).getTree().getRootItem()->getSubItem(preset);
    }

    static juce::TreeViewItem& programRow(x58316_ui::PresetWindow& window, int preset, int program)
    {
        return *presetRow(window, preset).getSubItem(program);
    }
};
} // namespace

TEST_F(PresetWindow, OpensAtTheStoredPlaceWithItsMinimumSizeAndOnlyOnce)
{
    preferences().setInt(presetWindowPositionXKey, 40);
    preferences().setInt(presetWindowPositionYKey, 50);
    // A width of 80 is below the window's 100 pixel minimum and comes out as 100, while the stored
    // place and height are used as they are.
    preferences().setInt(presetWindowWidthKey, 80);
    preferences().setInt(presetWindowHeightKey, 300);

    auto& window = openWindow();
    EXPECT_EQ(window.getBounds(), juce::Rectangle<int>(40, 50, 100, 300));
    EXPECT_EQ(window.getName(), "Presets");
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(preferences().getBool(showPresetWindowKey, false));

    // A second showWindow keeps the same window object and leaves its bounds unchanged.
    PresetWindowManager::getInstance()->showWindow();
    EXPECT_EQ(PresetWindowManager::getInstance()->getWindow(), &window);
    EXPECT_EQ(window.getBounds(), juce::Rectangle<int>(40, 50, 100, 300));
}

TEST_F(PresetWindow, OpensCentredAtItsContentSizeOnTheFirstRunWithTheSizeLimitsSet)
{
    auto& window = openWindow();
    // With no stored bounds, the content opens at its own size of 250 by 500, and the window is
    // centred on the primary display's user area to within a pixel.
    EXPECT_EQ(window.getContentComponent()->getWidth(), 250);
    EXPECT_EQ(window.getContentComponent()->getHeight(), 500);
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    EXPECT_NEAR(window.getBounds().getCentreX(), screen.getCentreX(), 1);
    EXPECT_NEAR(window.getBounds().getCentreY(), screen.getCentreY(), 1);

    // The window manager reads the content's limits, whatever frame it gives
    // the window.
    testsupport::waitUntilFramed(window);
    testsupport::DisplayServerView server;
    // The size hints are read back from the display server, so they show what the window manager
    // actually receives: the minimum size flag with a 100 by 100 minimum.
    const auto hints = server.sizeHintsOf(testsupport::nativeWindowOf(window));
    ASSERT_TRUE(hints.has_value());
    EXPECT_NE(hints->flags & PMinSize, 0);
    EXPECT_EQ(hints->minimumSize, juce::Point<int>(100, 100));
    // The window manager has its icon, scaled down to the size it shows.
    const auto icon = testsupport::readWindowProperty(window, "_NET_WM_ICON");
    // The property holds the width, the height and then one value per pixel, so a 128 by 128 icon
    // needs 2 + 128*128 = 16386 values.
    ASSERT_EQ(icon.size(), 2u + 128u * 128u);
    EXPECT_EQ(icon[0], 128u);
    EXPECT_EQ(icon[1], 128u);

    // Closed without being moved, it stores where it was centred.
    const auto centred = window.getBounds();
    // Deleting the manager while the window is open stores the centred position and the content
    // size.
    delete PresetWindowManager::getInstance();
    EXPECT_EQ(preferences().getInt(presetWindowPositionXKey, -1), centred.getX());
    EXPECT_EQ(preferences().getInt(presetWindowPositionYKey, -1), centred.getY());
    EXPECT_EQ(preferences().getInt(presetWindowWidthKey, -1), 250);
    EXPECT_EQ(preferences().getInt(presetWindowHeightKey, -1), 500);
}

TEST_F(PresetWindow, APositionStoredOffEveryScreenOpensOnTheScreen)
{
    // These coordinates lie far beyond the display; the window must come back wholly onto the
    // primary display at its default width.
    preferences().setInt(presetWindowPositionXKey, 20000);
    preferences().setInt(presetWindowPositionYKey, 15000);

    auto& window = openWindow();
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    EXPECT_TRUE(screen.contains(window.getBounds())) << window.getBounds().toString();
    EXPECT_EQ(window.getWidth(), 250);
}

TEST_F(PresetWindow, SizesEditedByHandOpenOnTheScreenAndTheFileGetsTheNumbersUsed)
{
    // 40000 and more crashed every start, and the file stayed as it was.
    for (const int size : { 40000, std::numeric_limits<int>::max() })
    {
        preferences().setInt(presetWindowPositionXKey, 40);
        // A Y position at the int maximum, together with the huge sizes, must still leave the
        // window wholly on the screen.
        preferences().setInt(presetWindowPositionYKey, std::numeric_limits<int>::max());
        preferences().setInt(presetWindowWidthKey, size);
        preferences().setInt(presetWindowHeightKey, size);

        auto& window = openWindow();
        const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
        EXPECT_TRUE(screen.contains(window.getBounds())) << size << ": " << window.getBounds().toString();

        // Parses the preferences file as written. Each stored number must equal the bounds
        // actually used, not the values edited in by hand.
        const auto saved = data::parseXmlFileSafely(PreferencesData::getPreferencesFile());
        ASSERT_NE(saved, nullptr);
        const auto savedNumber = [&](const juce::String& key) {
            return saved->getChildByName(key)->getIntAttribute(PreferencesData::valueAttribute);
        };
        EXPECT_EQ(savedNumber(presetWindowPositionXKey), window.getX()) << size;
        EXPECT_EQ(savedNumber(presetWindowPositionYKey), window.getY()) << size;
        EXPECT_EQ(savedNumber(presetWindowWidthKey), window.getWidth()) << size;
        EXPECT_EQ(savedNumber(presetWindowHeightKey), window.getHeight()) << size;
        // Deleted in each round, so the next showWindow builds a new window from the newly set
        // preferences.
        delete PresetWindowManager::getInstance();
        pumpMessages(1);
    }
}

TEST_F(PresetWindow, ListsEveryPresetWithItsProgramRows)
{
    // Three presets with 8, 0 and 100 programs; the middle one checks that a program count of 0
    // lists every program.
    makePresets({ 8, 0, 100 });
    auto& window = openWindow();
    auto& tree = listOf(window).getTree();
    EXPECT_EQ(tree.getName(), "Preset List");
    EXPECT_FALSE(tree.isRootItemVisible());
    EXPECT_TRUE(tree.isMultiSelectEnabled());

    auto* root = tree.getRootItem();
    ASSERT_EQ(root->getNumSubItems(), 3);
    EXPECT_EQ(presetRow(window, 0).getNumSubItems(), 8);
    EXPECT_EQ(presetRow(window, 1).getNumSubItems(), 100) << "NumOfProg 0 shows all programs";
    EXPECT_EQ(presetRow(window, 2).getNumSubItems(), 100);
    EXPECT_EQ(presetRow(window, 1).getUniqueName(), "preset-id-1");
    // Program rows are named Preset:<preset>-<program>, while preset rows use the preset's dataID.
    EXPECT_EQ(programRow(window, 2, 57).getUniqueName(), "Preset:2-57");
    EXPECT_EQ(presetRow(window, 0).getItemHeight(), 25) << "the row height preference";

    presetRow(window, 0).setOpen(true);
    programRow(window, 0, 2).setSelected(true, true);
    // A preset is opened and a program selected before the snapshot, so the saved picture shows
    // both kinds of row.
    pumpMessages(20);
    testsupport::saveSnapshotForViewing(window, "preset-window");

    // An empty store leaves an empty tree.
    presets().clear();
    // The tree is rebuilt only when the broadcaster's asynchronous update runs, so the check pumps
    // until the tree is empty.
    data::PresetDataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    ASSERT_TRUE(pumpMessagesUntil([&] { return tree.getRootItem()->getNumSubItems() == 0; }));
}

TEST_F(PresetWindow, AChosenProgramBecomesCurrentAndReachesTheInstrumentOnce)
{
    x58316_data::CurrentDataHandOver::setRecorderForTesting(nullptr);
    auto bench = std::make_unique<testsupport::InstrumentBench>();
    ASSERT_TRUE(bench->portsAreOpen());
    makePresets({ 100, 100 });
    // A program selection set beforehand must be cleared once a preset program is chosen.
    ui::SelectedProgramStatus::getInstance()->setSelection({ 12 });

    auto& window = openWindow();
    presetRow(window, 1).setOpen(true);
    // Selecting the program row makes it current at once, before any pump, as the checks below
    // expect.
    programRow(window, 1, 6).setSelected(true, true);

    auto* current = CurrentProgramData::getInstance();
    EXPECT_EQ(current->source, CurrentProgramData::sourcePreset);
    EXPECT_EQ(current->presetIndex, 1);
    EXPECT_EQ(current->programIndex, 6);
    EXPECT_TRUE(ui::SelectedProgramStatus::getInstance()->getSelection().empty());

    // Collects the 512 bytes unpacked from after the first 7 bytes of every current-program dump
    // in the simulator's request log; shorter entries are skipped.
    auto dumps = [&] {
        std::vector<std::vector<uint8_t>> images;
        for (const auto& entry : bench->getInstrument().getRequestLog())
            if (entry.kind == platform::midi::SimulatedRequest::currentProgramDump && entry.bytes.size() >= 7 + 512)
                images.push_back(platform::midi::unpackSevenBit(entry.bytes.data() + 7, 512));
        return images;
    };
    const auto& chosen = presets()[1].getProgramData(6);
    // The dump arrives asynchronously, so the test pumps until exactly one is logged and then
    // compares its first imageSize bytes with the chosen program's image.
    ASSERT_TRUE(pumpMessagesUntil([&] { return dumps().size() == 1; }));
    EXPECT_EQ(std::memcmp(dumps()[0].data(), chosen.image, x58316_data::ProgramData::imageSize), 0);

    // Choosing it again (after choosing its preset's row, which does nothing)
    // sends nothing more.
    presetRow(window, 1).setSelected(true, true);
    programRow(window, 1, 6).setSelected(true, true);
    // Gives any further send time to arrive; there must still be only the one dump.
    pumpMessages(400);
    EXPECT_EQ(dumps().size(), 1u);

    // Choosing a different program sends a second dump and makes that program current.
    programRow(window, 1, 7).setSelected(true, true);
    ASSERT_TRUE(pumpMessagesUntil([&] { return dumps().size() == 2; }));
    EXPECT_EQ(std::memcmp(dumps()[1].data(), presets()[1].getProgramData(7).image,
                          x58316_data::ProgramData::imageSize),
              0);
    EXPECT_EQ(current->programIndex, 7);

    delete PresetWindowManager::getInstance();
    bench.reset();
}

TEST_F(PresetWindow, TheUsersCloseStoresItsBoundsAndThatItIsClosed)
{
    preferences().setInt(presetWindowPositionXKey, 60);
    preferences().setInt(presetWindowPositionYKey, 70);
    auto& window = openWindow();
    // Moved by the user, who can move it only once it is shown where it was.
    testsupport::waitUntilPlaced(window);
    window.setBounds(80, 90, 320, 420);

    // The close completes asynchronously: the manager's window becomes null, showPresetWindowKey
    // turns false and the user's bounds are stored.
    window.closeButtonPressed();
    ASSERT_TRUE(pumpMessagesUntil([] { return PresetWindowManager::getInstance()->getWindow() == nullptr; }));
    EXPECT_FALSE(preferences().getBool(showPresetWindowKey, true));
    EXPECT_EQ(preferences().getInt(presetWindowPositionXKey, -1), 80);
    EXPECT_EQ(preferences().getInt(presetWindowPositionYKey, -1), 90);
    EXPECT_EQ(preferences().getInt(presetWindowWidthKey, -1), 320);
    EXPECT_EQ(preferences().getInt(presetWindowHeightKey, -1), 420);
}

TEST_F(PresetWindow, ShutDownWithTheWindowOpenStoresItsBoundsAndOpensItAgainNextTime)
{
    auto& window = openWindow();
    window.setBounds(30, 40, 260, 380);

    // Unlike the user's close, deleting the manager leaves showPresetWindowKey true, so the window
    // opens again on the next start.
    delete PresetWindowManager::getInstance();
    EXPECT_TRUE(preferences().getBool(showPresetWindowKey, false));
    EXPECT_EQ(preferences().getInt(presetWindowPositionXKey, -1), 30);
    EXPECT_EQ(preferences().getInt(presetWindowPositionYKey, -1), 40);
    EXPECT_EQ(preferences().getInt(presetWindowWidthKey, -1), 260);
    EXPECT_EQ(preferences().getInt(presetWindowHeightKey, -1), 380);

    // The next start opens it where it was.
    EXPECT_EQ(openWindow().getBounds(), juce::Rectangle<int>(30, 40, 260, 380));
}

// Closed by the user and opened again, framed by a window manager or not,
// the window comes back where it was, every time.
TEST_F(PresetWindow, OpensAgainWhereItWasClosedEveryTime)
{
    preferences().setInt(presetWindowPositionXKey, 300);
    preferences().setInt(presetWindowPositionYKey, 250);
    preferences().setInt(presetWindowWidthKey, 260);
    preferences().setInt(presetWindowHeightKey, 380);
    const juce::Rectangle<int> stored(300, 250, 260, 380);
    // Three rounds check that each close stores exactly the bounds the window opened with, so they
    // do not drift from one opening to the next.
    for (int opening = 1; opening <= 3; ++opening)
    {
        SCOPED_TRACE(testing::Message() << "opening " << opening);
        auto& window = openWindow();
        testsupport::waitUntilPlaced(window);
        EXPECT_EQ(window.getBounds(), stored);
        window.closeButtonPressed();
        ASSERT_TRUE(pumpMessagesUntil([] { return PresetWindowManager::getInstance()->getWindow() == nullptr; }));
        EXPECT_EQ(preferences().getInt(presetWindowPositionXKey, -1), 300);
        EXPECT_EQ(preferences().getInt(presetWindowPositionYKey, -1), 250);
        EXPECT_EQ(preferences().getInt(presetWindowWidthKey, -1), 260);
        EXPECT_EQ(preferences().getInt(presetWindowHeightKey, -1), 380);
    }
}

// Opened at a stored place or centred on a first run, the window is shown
// where it stays from its first frame, with its icon: under a window manager,
// which frames it, as without one. The record comes from another connection
// to the display, as a user's screen would show it.
TEST_F(PresetWindow, IsShownWhereItStaysWithItsIconFromItsFirstFrame)
{
    for (const bool stored : { true, false })
    {
        SCOPED_TRACE(stored ? "at a stored place" : "centred on a first run");
        // Covers both cases: a stored place, and a stored -1 for the first-run case, in which the
        // window is centred.
        preferences().setInt(presetWindowPositionXKey, stored ? 300 : -1);
        preferences().setInt(presetWindowPositionYKey, stored ? 250 : -1);
        preferences().setInt(presetWindowWidthKey, 260);
        preferences().setInt(presetWindowHeightKey, 380);

        testsupport::ShownWindowRecorder recorder;
        ASSERT_TRUE(recorder.isRecording());
        auto& window = openWindow();
        testsupport::waitUntilPlaced(window);
        // The extra time after placing would catch any later move, which would record a shown
        // state at another position.
        pumpMessages(300);
        ASSERT_NE(window.getPeer(), nullptr);
        const auto placed = stored ? juce::Point<int>(300, 250) : window.getScreenPosition();

        // Every recorded state of this window must be at the placed position, and the first one
        // must already carry the icon.
        const auto shown = recorder.getShownStates(*window.getPeer());
        ASSERT_FALSE(shown.empty()) << "the window was never shown";
        EXPECT_TRUE(shown.front().hasIcon) << "the window manager had no icon to show with the first frame";
        for (const auto& state : shown)
            EXPECT_EQ(state.position, placed);
        // One native window was shown for the window, and no other.
        EXPECT_EQ(recorder.getShownWindows().size(), 1u);

        window.closeButtonPressed();
        ASSERT_TRUE(pumpMessagesUntil([] { return PresetWindowManager::getInstance()->getWindow() == nullptr; }));
    }
}

// The window manager's close request (the user's close) closes the window at
// any moment after it shows, its first moments included: 0 to 300 ms after
// it was shown. Every other request comes while the application waits for a
// reply from the display server (as its window placement and its painting
// often do), which reads the request into the client library's queue, where
// the framework does not look for it.
TEST_F(PresetWindow, ClosesWhenAskedAtAnyMomentAfterItShows)
{
    if (!testsupport::isUnderWindowManager())
        GTEST_SKIP() << "the close request comes from a window manager";
    testsupport::ShownWindowRecorder closeRequests;
    ASSERT_TRUE(closeRequests.isRecording());
    for (int opening = 0; opening < 50; ++opening)
    {
        // Delays of 0, 6, … 294 over the 50 openings cover the first 300 ms after the window
        // shows; odd openings also take the request during a round trip.
        const int delay = opening * 6;
        const bool duringRoundTrip = opening % 2 == 1;
        SCOPED_TRACE(testing::Message() << "closed " << delay << " ms after it showed"
                                        << (duringRoundTrip ? ", during a round trip" : ""));
        PresetWindowManager::getInstance()->showWindow();
        auto* peer = PresetWindowManager::getInstance()->getWindow()->getPeer();
        ASSERT_NE(peer, nullptr);
        // Shown: framed by the window manager and on the screen.
        testsupport::DisplayServerView server;
        // Waits up to 10000 for the window manager to frame the window before the delay starts.
        ASSERT_TRUE(pumpMessagesUntil([&] { return server.isFramed(testsupport::nativeWindowOf(
                                                *PresetWindowManager::getInstance()->getWindow())); },
                                      10000))
            << "the window was never shown";
        pumpMessages(delay);

        // The close request is addressed to the window's native handle, the way a window manager's
        // close reaches it.
        closeRequests.askToClose((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle());
        // On odd openings, a round trip first reads the request into the client library's queue,
        // where the event pump has to find it.
        if (duringRoundTrip)
            EXPECT_TRUE(testsupport::readCloseRequestIntoQueue(*peer, 10000))
                << "the window manager never passed the close request on";
        EXPECT_TRUE(pumpMessagesUntil([] { return PresetWindowManager::getInstance()->getWindow() == nullptr; }))
            << "still open after the close request";
        // A window that stayed open is closed here, so that the next opening starts with none.
        if (PresetWindowManager::getInstance()->getWindow() != nullptr)
        {
            PresetWindowManager::getInstance()->getWindow()->closeButtonPressed();
            ASSERT_TRUE(
                pumpMessagesUntil([] { return PresetWindowManager::getInstance()->getWindow() == nullptr; }));
        }
    }
}

TEST_F(PresetWindow, APreferencesChangeRebuildsTheTreeWithTheNewRowHeightAndEveryRowClosed)
{
    makePresets({ 10, 10 });
    auto& window = openWindow();
    presetRow(window, 0).setOpen(true);
    programRow(window, 0, 3).setSelected(true, true);
    // The old root is kept to detect the rebuild, which replaces the root item once the
    // preferences change is handled.
    auto* oldRoot = listOf(window).getTree().getRootItem();

    // 31 differs from the row height of 25 seen with the defaults, so the new height can be told
    // apart.
    preferences().setInt(programListHeightKey, 31);
    application::PreferencesDataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    auto& tree = listOf(window).getTree();
    ASSERT_TRUE(pumpMessagesUntil([&] { return tree.getRootItem() != oldRoot; }));

    EXPECT_EQ(tree.getRootItem()->getNumSubItems(), 2);
    // The rebuild leaves every row closed and none selected, and every row at both levels gets the
    // new height.
    EXPECT_FALSE(presetRow(window, 0).isOpen());
    EXPECT_EQ(tree.getNumSelectedItems(), 0);
    EXPECT_EQ(presetRow(window, 0).getItemHeight(), 31);
    EXPECT_EQ(programRow(window, 0, 3).getItemHeight(), 31);
}

TEST_F(PresetWindow, ADragCarriesEverySelectedPresetProgramInTreeOrder)
{
    presets().clear();
    // Makes 71 presets with default programs, so that preset index 70 exists.
    for (int i = 0; i < 71; ++i)
    {
        x58316_data::PresetData preset;
        preset.information.name = "Preset " + juce::String(i);
        presets().push_back(preset);
    }
    auto& window = openWindow();
    // Rows are selected out of tree order and without deselecting others, so the drag itself has
    // to put them in tree order.
    programRow(window, 70, 99).setSelected(true, false);
    programRow(window, 0, 5).setSelected(true, false);
    presetRow(window, 1).setSelected(true, false); // a preset row adds nothing

    // The description is asked of a row that is not selected, yet it lists every selected program
    // row.
    auto* item = dynamic_cast<PresetDataItem*>(&programRow(window, 0, 0));
    ASSERT_NE(item, nullptr);
    const auto description = item->getDragSourceDescription();
    ASSERT_TRUE(description.isArray());
    EXPECT_EQ(description[0].toString(), "PresetDataDragItem");
    // Each program is one number, preset*1024 + program: preset 0, program 5 gives 5, and preset
    // 70, program 99 gives 71779. The selected preset row adds no entry.
    const auto* codes = description[1].getArray();
    ASSERT_NE(codes, nullptr);
    ASSERT_EQ(codes->size(), 2);
    EXPECT_EQ((int) codes->getReference(0), 5);               // preset 0, program 5
    EXPECT_EQ((int) codes->getReference(1), 70 * 1024 + 99);  // preset 70, program 99
}
