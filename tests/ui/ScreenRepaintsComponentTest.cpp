#include <gtest/gtest.h>

#include <memory>

#include "application/ApplicationFonts.h"
#include "application/StartupSequence.h"
#include "preferences/PreferencesData.h"
#include "support/ApplicationServices.h"
#include "support/ComponentSnapshot.h"
#include "support/MessageLoop.h"
#include "support/ScreenPicture.h"
#include "support/WindowFrames.h"
#include "ui/MainAppWindow.h"
#include "ui/MainWindowManager.h"

// What the screen shows after a change must be whole without any input: no
// mouse moves in these tests, and the picture on the screen is compared with
// the window painted afresh.
namespace
{
using testsupport::pumpMessages;
using x58316_preferences::PreferencesData;

bool isAMenuOpen()
{
    return juce::Component::getCurrentlyModalComponent() != nullptr;
}

// Long enough for many frames; a picture that waits for input waits longer.
constexpr int settleMilliseconds = 400;

// A few pixels may differ where the framework rounds differently when it
// paints a part of a window; a stale picture covers thousands.
constexpr int toleratedPixels = 40;

// A window of its own over the main window: what a dialog, a menu or a drag
// image is to the window system.
class ForegroundWindow : public juce::Component
{
public:
    ForegroundWindow(juce::Rectangle<int> bounds)
    {
        setOpaque(true);
        setBounds(bounds);
        addToDesktop(juce::ComponentPeer::windowIsTemporary);
        setVisible(true);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colours::darkred);
        g.setColour(juce::Colours::yellow);
        g.drawRect(getLocalBounds(), 3);
        g.drawLine(0.0f, 0.0f, (float) getWidth(), (float) getHeight(), 2.0f);
        g.fillRect(getLocalBounds().removeFromBottom(30));
    }
};

class ScreenRepaints : public testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::deleteApplicationServices();
        PreferencesData::getPreferencesFolder().deleteRecursively();
        x58316_application::initialiseLanguageAndFonts();
        x58316_application::runStartupSequence();
        x58316_ui::MainWindowManager::getInstance()->createWindow();
        window = x58316_ui::MainWindowManager::getInstance()->getWindow();
        testsupport::waitUntilFramed(*window);
        window->toFront(true);
        pumpMessages(settleMilliseconds);
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        x58316_ui::MainWindowManager::getInstance()->deleteWindow();
        testsupport::deleteApplicationServices();
        PreferencesData::getPreferencesFolder().deleteRecursively();
    }

    static void expectScreenShowsAFreshPaint(juce::Component& shown, const char* name)
    {
        const auto onScreen = testsupport::grabWindowFromScreen(shown);
        ASSERT_TRUE(onScreen.isValid()) << name;
        const auto fresh = testsupport::paintAfresh(shown);
        const int differing = testsupport::countDifferingPixels(onScreen, fresh);
        if (differing > toleratedPixels)
        {
            testsupport::saveImageForViewing(onScreen, juce::String(name) + "-screen");
            testsupport::saveImageForViewing(fresh, juce::String(name) + "-fresh");
        }
        EXPECT_LE(differing, toleratedPixels) << name << ": pixels on the screen that a fresh paint has not";
    }

    juce::Rectangle<int> overTheWindow(int width, int height) const
    {
        return window->getScreenBounds().withSizeKeepingCentre(width, height);
    }

    MainAppWindow* window = nullptr;
};
} // namespace

TEST_F(ScreenRepaints, TheMainWindowIsWholeAgainWhenAMenuCloses)
{
    expectScreenShowsAFreshPaint(*window, "before-menu");

    auto* menuBar = dynamic_cast<juce::MenuBarComponent*>(window->getMenuBarComponent());
    ASSERT_NE(menuBar, nullptr);
    menuBar->showMenu(0);
    ASSERT_TRUE(testsupport::pumpMessagesUntil(isAMenuOpen));
    pumpMessages(settleMilliseconds);

    ASSERT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
    pumpMessages(settleMilliseconds);
    expectScreenShowsAFreshPaint(*window, "after-menu");
}

TEST_F(ScreenRepaints, TheMainWindowIsWholeAgainWhenAWindowOverItCloses)
{
    // A dialog, or the picture a drag carries: a window of its own.
    for (const int size : { 60, 300 })
    {
        SCOPED_TRACE(testing::Message() << "size " << size);
        auto over = std::make_unique<ForegroundWindow>(overTheWindow(size, size));
        pumpMessages(settleMilliseconds);
        over.reset();
        pumpMessages(settleMilliseconds);
        expectScreenShowsAFreshPaint(*window, "after-window-closed");
    }
}

TEST_F(ScreenRepaints, AWindowThatGrowsOrShrinksShowsItsWholeNewSize)
{
    // The heights of a progress dialog before and after it shows an error.
    ForegroundWindow dialog(overTheWindow(300, 150));
    pumpMessages(settleMilliseconds);
    expectScreenShowsAFreshPaint(dialog, "dialog-150");

    for (const int height : { 193, 150, 193 })
    {
        SCOPED_TRACE(testing::Message() << "height " << height);
        dialog.setSize(300, height);
        pumpMessages(settleMilliseconds);
        expectScreenShowsAFreshPaint(dialog, "dialog-resized");
    }
}

// Every menu shows its items whole: the shortcut texts at the right end of
// the items keep clear of the window's edge.
TEST_F(ScreenRepaints, EveryMenuShowsItsShortcutsWhole)
{
    auto* menuBar = dynamic_cast<juce::MenuBarComponent*>(window->getMenuBarComponent());
    ASSERT_NE(menuBar, nullptr);
    for (int menu = 0; menu < 4; ++menu)
    {
        SCOPED_TRACE(testing::Message() << "menu " << menu);
        menuBar->showMenu(menu);
        ASSERT_TRUE(testsupport::pumpMessagesUntil(isAMenuOpen));
        pumpMessages(100);
        auto* menuWindow = juce::Component::getCurrentlyModalComponent();
        const auto picture = testsupport::paintAfresh(*menuWindow);
        testsupport::saveImageForViewing(picture, "menu-" + juce::String(menu));
        int rightmostInk = -1;
        for (int x = 0; x < picture.getWidth(); ++x)
            for (int y = 0; y < picture.getHeight(); ++y)
                if (picture.getPixelAt(x, y).getBrightness() < 0.6f)
                    rightmostInk = x;
        EXPECT_GT(rightmostInk, 0);
        EXPECT_LE(rightmostInk, picture.getWidth() - 7) << "of " << picture.getWidth() << " pixels";
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages(50);
    }
}
