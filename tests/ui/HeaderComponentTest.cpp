/*
 * Exercises the header strip and the about box. It checks that the bundled pictures load at their
 * sizes and that the panel picture is see-through where the black display sits. It checks that the
 * display text follows the current program and library changes, that the header leaves both
 * observer lists when destroyed, and that its two buttons invoke commands through a bound
 * ApplicationCommandManager. It also checks how the header renders, how a click ends the about
 * box, and that missing pictures only leave gaps. The Header fixture adds font registration to the
 * library-editing fixture and deletes the singletons left behind afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "application/ApplicationFonts.h"
#include "menu/CommandIds.h"
#include "support/ComponentSnapshot.h"
#include "support/LibraryEditFixture.h"
#include "support/ModalDialogDriver.h"
#include "support/TemporaryFolder.h"
#include "platform/BundleResources.h"
#include "ui/AboutComponent.h"
#include "ui/BundleImage.h"
#include "ui/FontLibrary.h"
#include "ui/HeaderComponent.h"
#include "ui/ModalDialogState.h"
#include "ui/ProgramDialog.h"

using testsupport::pumpMessages;
using testsupport::pumpMessagesUntil;
using x58316_data::CurrentProgramData;

namespace
{
class Header : public testsupport::LibraryEditFixture
{
protected:
    void SetUp() override
    {
        LibraryEditFixture::SetUp();
        x58316_application::initialiseLanguageAndFonts();
        x58316_application::registerApplicationFonts();
    }

    void TearDown() override
    {
        LibraryEditFixture::TearDown();
        // These singletons are deleted after the base fixture's own teardown so the next test
        // builds them fresh.
        delete data::DataChangeBroadcaster::getInstance();
        delete x58316_ui::RightPanePageModel::getInstance();
        delete ui::FontLibrary::getInstance();
    }
};

// A command target that offers every command and records what it performs.
struct RecordingTarget : juce::ApplicationCommandTarget
{
    std::vector<int> performed;

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands(juce::Array<juce::CommandID>& commands) override
    {
        // Registering every id from first to last inclusive means any command the header invokes
        // is known to the manager and lands in perform.
        for (int id = x58316_menu::firstCommandId; id <= x58316_menu::lastCommandId; ++id)
            commands.add(id);
    }
    void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        info.setInfo("command " + juce::String(id), {}, "test", 0);
    }
    bool perform(const InvocationInfo& info) override
    {
        performed.push_back(info.commandID);
        // Returning true reports the command as handled, so the manager looks no further.
        return true;
    }
};
} // namespace

// ASSERT ends the whole test at the first picture that fails to load, before its size would be
// read.
TEST(Pictures, EveryPictureIsShippedInItsSize)
{
    const struct
    {
        juce::String name;
        int width, height;
    } cases[] = {
        { ui::buttonFaceImageName, 160, 48 },     { ui::buttonFaceLitImageName, 160, 48 },
        { ui::productLogoImageName, 504, 104 },   { ui::displayPanelImageName, 528, 104 },
        { ui::aboutPictureImageName, 1200, 800 }, { ui::applicationIconImageName, 512, 512 },
        { ui::presetWindowIconImageName, 256, 256 },
    };
    for (const auto& c : cases)
    {
        const auto image = ui::loadBundleImage(c.name);
        ASSERT_TRUE(image.isValid()) << c.name;
        EXPECT_EQ(image.getWidth(), c.width) << c.name;
        EXPECT_EQ(image.getHeight(), c.height) << c.name;
    }
}

TEST(Pictures, TheDisplayPanelLetsTheBlackDisplayShowThroughItsMiddle)
{
    const auto panel = ui::loadBundleImage(ui::displayPanelImageName);
    ASSERT_TRUE(panel.isValid());
    // The header fills (276, 12, 212, 42) black and draws the panel, halved,
    // at (254, 8): the black lies under the panel's (44, 8) to (468, 92).
    EXPECT_LT(panel.getPixelAt(264, 52).getAlpha(), 64) << "the middle of the display";
    // Halved and offset by (254, 8), panel (264, 52) lands on the header at (386, 34) and (80, 20)
    // lands at (294, 18), both inside the black fill.
    EXPECT_LT(panel.getPixelAt(80, 20).getAlpha(), 64) << "near the display's corner";
    // Panel (20, 20) lands at header (264, 18), left of the black fill's x of 276, so the bezel
    // there must be fully opaque.
    EXPECT_EQ(panel.getPixelAt(20, 20).getAlpha(), 255) << "the bezel";
}

TEST_F(Header, ShowsTheCurrentProgramAndFollowsItsChanges)
{
    library().getProgramData(0).setProgramName("Init");
    library().getProgramData(41).setProgramName(" Bass 42");

    HeaderComponent header;
    EXPECT_EQ(header.getWidth(), 840);
    EXPECT_EQ(header.getProgramDisplay().getBounds(), juce::Rectangle<int>(290, 14, 204, 40));
    // At start-up program 0 of the library is current.
    EXPECT_EQ(header.getProgramDisplay().getFirstLine(), "    Prog 001");
    // The expected lines are the trimmed text left-padded by half of 16 minus its length, rounded
    // down: "Prog 001" (8 characters) gets 4 spaces, "Init" (4) gets 6, "Bass 42" (7) gets 4.
    EXPECT_EQ(header.getProgramDisplay().getSecondLine(), "      Init");

    auto* current = CurrentProgramData::getInstance();
    current->source = CurrentProgramData::sourceLibrary;
    current->programIndex = 41;
    // programChanged reaches the header asynchronously, hence waiting for the display instead of
    // checking at once.
    current->programChanged();
    ASSERT_TRUE(pumpMessagesUntil([&] { return header.getProgramDisplay().getFirstLine() == "    Prog 042"; }));
    EXPECT_EQ(header.getProgramDisplay().getSecondLine(), "    Bass 42");

    // A change of the library reaches the display through the data broadcaster.
    library().getProgramData(41).setProgramName("Renamed");
    // Renaming alone notifies nobody; triggering the data broadcaster is what makes the header
    // read the name again.
    data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    EXPECT_TRUE(pumpMessagesUntil([&] { return header.getProgramDisplay().getSecondLine() == "    Renamed"; }));

    current->source = CurrentProgramData::sourceNone;
    current->programChanged();
    // With no source both lines show placeholders, and the second is 16 dashes.
    ASSERT_TRUE(pumpMessagesUntil([&] { return header.getProgramDisplay().getFirstLine() == "    Prog ---"; }));
    EXPECT_EQ(header.getProgramDisplay().getSecondLine(), "----------------");
}

TEST_F(Header, LeavesBothObserverListsWhenDestroyed)
{
    auto* current = CurrentProgramData::getInstance();
    auto* broadcaster = data::DataChangeBroadcaster::getInstance();
    const int programObservers = current->getNumListeners();
    const int dataObservers = broadcaster->getNumListeners();
    {
        HeaderComponent header;
        // A live header adds exactly one listener to each list and brings the right-pane page
        // model into existence.
        EXPECT_EQ(current->getNumListeners(), programObservers + 1);
        EXPECT_EQ(broadcaster->getNumListeners(), dataObservers + 1);
        EXPECT_TRUE(x58316_ui::RightPanePageModel::hasInstance());
    }
    EXPECT_EQ(current->getNumListeners(), programObservers);
    EXPECT_EQ(broadcaster->getNumListeners(), dataObservers);
    // Notifications after the header is gone reach nobody freed.
    current->programChanged();
    broadcaster->triggerAsyncUpdate();
    pumpMessages(20);
}

TEST_F(Header, WriteAllAndReceiveAllTriggerTheLibraryCommandsOfTheBoundManager)
{
    RecordingTarget target;
    juce::ApplicationCommandManager commands;
    commands.registerAllCommandsForTarget(&target);
    // With the recorder as first target, the manager sends each invoked command straight to it.
    commands.setFirstCommandTarget(&target);

    HeaderComponent header;
    header.bindCommands(commands);
    auto& writeAll = header.getWriteAllButton();
    auto& receiveAll = header.getReceiveAllButton();
    EXPECT_EQ(writeAll.getButtonText(), "WRITE ALL");
    EXPECT_EQ(receiveAll.getButtonText(), "RECEIVE ALL");
    EXPECT_EQ(writeAll.getBounds(), juce::Rectangle<int>(579, 8, 80, 24));
    EXPECT_EQ(receiveAll.getBounds(), juce::Rectangle<int>(579, 37, 80, 24));
    // Neither button takes keyboard focus, so clicking one does not pull focus away from
    // elsewhere.
    EXPECT_FALSE(writeAll.getWantsKeyboardFocus());
    EXPECT_FALSE(receiveAll.getWantsKeyboardFocus());

    writeAll.triggerClick();
    // Commands run asynchronously, so each click is waited for before the next one, which fixes
    // the recorded order.
    ASSERT_TRUE(pumpMessagesUntil([&] { return target.performed.size() == 1; }));
    receiveAll.triggerClick();
    ASSERT_TRUE(pumpMessagesUntil([&] { return target.performed.size() == 2; }));
    // WRITE ALL's command id is expected first, then RECEIVE ALL's.
    EXPECT_EQ(target.performed, (std::vector<int> { 27, 26 }));
    commands.setFirstCommandTarget(nullptr);
}

TEST_F(Header, LooksLikeAnInstrumentPanel)
{
    // The main window's content colours behind the header.
    struct Backdrop : juce::Component
    {
        void paint(juce::Graphics& g) override
        {
            g.fillAll(juce::Colour(0xffd3d3d3));
            g.fillAll(juce::Colour(0x80262626));
        }
    } backdrop;
    backdrop.setSize(840, 70);
    HeaderComponent header;
    header.setBounds(0, 0, 840, 70);
    backdrop.addAndMakeVisible(header);
    library().getProgramData(0).setProgramName("Bass Warm");
    // The name was changed after construction without a broadcast, so the display is refreshed by
    // hand before the snapshot.
    header.updateProgramDisplay();

    const auto picture = backdrop.createComponentSnapshot(backdrop.getLocalBounds(), true, 1.0f);
    testsupport::saveSnapshotForViewing(backdrop, "header");
    // The display is dark where no text is, and the logo is drawn.
    EXPECT_LT(picture.getPixelAt(285, 50).getBrightness(), 0.2f);
    // Counts pixels in the logo area, x 20 to 239 and y 8 to 55 (10,560 pixels), that differ from
    // the pixel at (700, 60). More than 1000 means the logo was drawn.
    int logoPixels = 0;
    for (int x = 20; x < 240; ++x)
        for (int y = 8; y < 56; ++y)
            if (picture.getPixelAt(x, y) != picture.getPixelAt(700, 60))
                ++logoPixels;
    EXPECT_GT(logoPixels, 1000);
}

TEST_F(Header, TheAboutBoxShowsTheVersionAndEndsAtAClickAnywhere)
{
    AboutComponent about;
    EXPECT_EQ(about.getWidth(), 600);
    EXPECT_EQ(about.getHeight(), 400);
    EXPECT_EQ(about.getVersionLabel().getText(), "version: 1.2.0");
    EXPECT_EQ(about.getVersionLabel().getBounds(), juce::Rectangle<int>(344, 368, 246, 24));
    EXPECT_TRUE(about.getLegalNoticeLabel().getText().isNotEmpty());
    testsupport::saveSnapshotForViewing(about, "about");

    bool clickReachedTheBox = false;
    // The driver runs this once the modal dialog opens, finds the about box inside the dialog and
    // clicks it.
    testsupport::WhenModalDialogShows driver([&](juce::DialogWindow& dialog) {
        auto* shown = testsupport::findComponentOfClass<AboutComponent>(dialog);
        ASSERT_NE(shown, nullptr);
        // A click on the version text lands on the box itself.
        const auto point = shown->getVersionLabel().getBounds().getCentre();
        // The label must let the hit fall through to the box, or a click on the text would not
        // reach the box.
        auto* hit = shown->getComponentAt(point);
        clickReachedTheBox = hit == shown;
        const auto position = point.toFloat();
        const juce::MouseEvent click(juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f,
                                     0.0f, 0.0f, 0.0f, shown, shown, juce::Time::getCurrentTime(), position,
                                     juce::Time::getCurrentTime(), 1, false);
        // mouseDown is called directly on the hit component, and the box ending on it lets
        // runProgramDialog return without the driver forcing it closed.
        hit->mouseDown(click);
    });
    // Blocks until the dialog closes, and a close by click is expected to return 0.
    const int result = ui::runProgramDialog(about, "About");
    EXPECT_TRUE(driver.dialogWasShown());
    EXPECT_FALSE(driver.dialogHadToBeForcedClosed());
    EXPECT_TRUE(clickReachedTheBox);
    EXPECT_EQ(result, 0);
    // Deleted so no dialog state carries into later tests.
    delete ui::ModalDialogState::getInstance();
}

TEST_F(Header, MissingPicturesLeaveGapsAndNothingElse)
{
    testsupport::TemporaryFolder empty;
    // Pointing the resources at an empty folder makes every picture lookup fail.
    platform::setBundleResourceFoldersForTesting({ empty.getFolder() });
    {
        // The inner scope destroys both components before the resource folders are restored.
        HeaderComponent header;
        header.setBounds(0, 0, 840, 70);
        AboutComponent about;
        const auto headerPicture = header.createComponentSnapshot(header.getLocalBounds(), true, 1.0f);
        const auto aboutPicture = about.createComponentSnapshot(about.getLocalBounds(), true, 1.0f);
        EXPECT_EQ(headerPicture.getPixelAt(285, 50), juce::Colour(0xff000000)) << "the display is still black";
        EXPECT_EQ(aboutPicture.getPixelAt(300, 100), juce::Colour(0xffffffff)) << "white without its picture";
    }
    platform::setBundleResourceFoldersForTesting({});
}
