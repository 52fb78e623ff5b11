/*
 * Tests the debug window, opened through the menu command and kept by its manager singleton, and
 * the reading of mode marker files into DebugModeModel. TearDown deletes both singletons and pumps
 * messages so that each test starts without a window or modes from an earlier one.
 */
#include <gtest/gtest.h>

#include "application/DebugMainComponent.h"
#include "application/DebugModeModel.h"
#include "application/DebugWindow.h"
#include "application/DebugWindowManager.h"
#include "menu/ApplicationMenuCommands.h"
#include "menu/OptionCommands.h"
#include "support/MessageLoop.h"
#include "support/TemporaryFolder.h"

using x58316_debug::DebugWindowManager;

namespace
{
class DebugWindowTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Both singleton instances are deleted after every test. One round of messages is then
        // pumped so that messages posted during the test are handled before the next test.
        delete DebugWindowManager::getInstance();
        delete x58316_application::DebugModeModel::getInstance();
        testsupport::pumpMessages(1);
    }

    static x58316_debug::DebugWindow* window() { return DebugWindowManager::getInstance()->getWindow(); }

    static void openThroughTheCommand()
    {
        // A local ApplicationMenuCommands is all the command needs.
        x58316_menu::ApplicationMenuCommands commands;
        EXPECT_TRUE(x58316_menu::performOpenDebugWindow(commands));
    }
};
} // namespace

TEST_F(DebugWindowTest, OpensOneWhiteWindowAndANewOneAfterClosing)
{
    openThroughTheCommand();
    auto* first = window();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), "Debug Window");
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isUsingNativeTitleBar());
    EXPECT_TRUE(first->isResizable());
    EXPECT_NE(first->getCloseButton(), nullptr);
    EXPECT_EQ(first->getMinimiseButton(), nullptr);
    EXPECT_EQ(first->getMaximiseButton(), nullptr);
    auto* content = dynamic_cast<DebugMainComponent*>(first->getContentComponent());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getBounds().getWidth(), 600);
    EXPECT_EQ(content->getBounds().getHeight(), 400);
    // Three points are checked on a snapshot of the 600 by 400 content: the first pixel, the
    // centre and the last pixel (599, 399).
    const auto picture = content->createComponentSnapshot(content->getLocalBounds());
    for (const auto& point : { juce::Point<int>(0, 0), juce::Point<int>(300, 200), juce::Point<int>(599, 399) })
        EXPECT_EQ(picture.getPixelAt(point.x, point.y), juce::Colours::white) << point.toString();

    openThroughTheCommand();
    EXPECT_EQ(window(), first) << "a second choice shows the same window";

    // The SafePointer becomes null once the window is deleted. This is how the test sees when the
    // deletion happens.
    juce::Component::SafePointer<juce::Component> closed(first);
    first->closeButtonPressed();
    EXPECT_NE(closed, nullptr) << "not deleted inside its own callback";
    // The window must be gone once messages have been handled.
    EXPECT_TRUE(testsupport::pumpMessagesUntil([&] { return window() == nullptr; }));
    EXPECT_EQ(closed, nullptr);

    // Opening after a close must create a fresh window of the same size.
    openThroughTheCommand();
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->getContentComponent()->getWidth(), 600);
}

TEST_F(DebugWindowTest, DeletingTheManagerDeletesAnOpenWindow)
{
    DebugWindowManager::getInstance()->openWindow();
    juce::Component::SafePointer<juce::Component> open(window());
    ASSERT_NE(open, nullptr);
    // Deleting the manager while its window is open must delete that window as well.
    delete DebugWindowManager::getInstance();
    EXPECT_EQ(open, nullptr);
}

TEST(DebugModes, EachMarkerFileSwitchesOnItsMode)
{
    struct Case
    {
        bool developerFile;
        bool debugFile;
    };
    // The cases cover all four combinations of the two marker files.
    for (const auto& c : { Case { false, false }, Case { true, false }, Case { false, true }, Case { true, true } })
    {
        testsupport::TemporaryFolder folder;
        if (c.developerFile)
            folder.getFile("DeveloperMode_58316.txt").create();
        if (c.debugFile)
            folder.getFile("DebugMode.txt").create();
        // This file, whose name differs only in letter case, is created in every case. Developer
        // mode must still follow only the exactly named file.
        folder.getFile("developermode_58316.txt").create(); // names are exact
        x58316_application::DebugModeModel modes;
        modes.readMarkerFiles(folder.getFolder());
        EXPECT_EQ(modes.developerMode, c.developerFile);
        EXPECT_EQ(modes.debugMode, c.debugFile);
    }

    testsupport::TemporaryFolder folder;
    // A folder carrying the marker's name must leave debug mode off.
    folder.getFile("DebugMode.txt").createDirectory(); // only files count
    x58316_application::DebugModeModel modes;
    modes.readMarkerFiles(folder.getFolder());
    EXPECT_FALSE(modes.debugMode);
}
