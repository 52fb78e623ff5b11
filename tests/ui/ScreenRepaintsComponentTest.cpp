#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "data/DataCenter.h"
#include "support/ApplicationServices.h"
#include "support/ComponentSnapshot.h"
#include "support/MessageLoop.h"
#include "support/ScreenPicture.h"
#include "support/SimulatedMouse.h"
#include "support/WindowFrames.h"
#include "ui/MainAppWindow.h"
#include "ui/MainComponent.h"
#include "ui/MainWindowManager.h"
#include "ui/programlist/ProgramListColumns.h"
#include "ui/programlist/ProgramListComponent.h"
#include "ui/programlist/ProgramListItemComponents.h"
#include "ui/programlist/ProgramPaneComponent.h"

// What the screen shows after a change must be whole without any input: no
// mouse moves in these tests, and the picture on the screen is compared with
// the window painted afresh until they agree.
namespace
{
using testsupport::pumpMessages;

bool isAMenuOpen()
{
    return juce::Component::getCurrentlyModalComponent() != nullptr;
}

// The items a popup list offers, from the top.
std::vector<juce::Component*> itemsOf(juce::Component& list)
{
    std::vector<juce::Component*> items;
    for (auto* child : list.getChildren())
        if (auto* handler = child->getAccessibilityHandler())
            if (handler->getRole() == juce::AccessibilityRole::menuItem)
                items.push_back(child);
    std::sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->getY() < b->getY(); });
    return items;
}

// Long enough for many frames; a picture that waits for input waits longer.
constexpr int settleMilliseconds = 400;

// A few pixels may differ where the framework rounds differently when it
// paints a part of a window; a stale picture covers thousands.
constexpr int toleratedPixels = 40;

// How long the screen is watched for the fresh picture: a picture that waits
// for input never comes here, however long, and a busy machine may take
// seconds to show one that comes by itself.
constexpr int freshPictureTimeoutMilliseconds = 10000;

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
        testsupport::startApplicationServicesAfresh();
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
        testsupport::forgetApplicationServicesAndPreferences();
    }

    static void expectScreenShowsAFreshPaint(juce::Component& shown, const char* name)
    {
        juce::Image onScreen, fresh;
        int differing = 0;
        testsupport::pumpMessagesUntil(
            [&] {
                onScreen = testsupport::grabWindowFromScreen(shown);
                if (!onScreen.isValid())
                    return false;
                fresh = testsupport::paintAfresh(shown);
                differing = testsupport::countDifferingPixels(onScreen, fresh);
                return differing <= toleratedPixels;
            },
            freshPictureTimeoutMilliseconds);
        ASSERT_TRUE(onScreen.isValid()) << name;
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

    ProgramListComponent& programTable() { return window->getMainComponent().getProgramPane().getProgramList(); }

    // The centre of a cell of a visible row, in the table's coordinates.
    juce::Point<float> cellCentre(int row, int columnId)
    {
        auto& list = programTable().getTable();
        return programTable().getLocalPoint(&list, list.getCellPosition(columnId, row, true).getCentre().toFloat());
    }

    static x58316_data::LibraryData& library() { return x58316_data::DataCenter::getInstance()->getLibraryData(); }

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

// The scale-set list of a row in the program table, opened with a double
// click as the user opens it, an item chosen in it: the list's window is
// gone from the screen, the header and the rows under it are whole again.
TEST_F(ScreenRepaints, TheProgramTableIsWholeAgainWhenAScaleSetIsChosen)
{
    enum class Choice
    {
        keyboard,
        pressInTheList
    };
    const struct
    {
        int row;
        Choice choice;
        const char* what;
    } cases[] = {
        { 17, Choice::keyboard, "row 17, its list over the header, chosen with the keyboard" },
        { 17, Choice::pressInTheList, "row 17, its list over the header, an item pressed in it" },
        { 1, Choice::pressInTheList, "row 1, its list below the row, an item pressed in it" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto& table = programTable();
        auto* cell = dynamic_cast<ProgramListItemComponentWrapper*>(
            table.getTable().getCellComponent(x58316_ui::programListColumnIds::scaleSet, c.row));
        ASSERT_NE(cell, nullptr);
        const int chosenBefore = cell->comboBox.getSelectedId();
        const auto scaleSetByteBefore = library().getProgramData(c.row).image[x58316_data::ProgramData::scaleSetOffset];

        // Press, release, press, release at once: a double click however
        // slowly the messages run.
        const auto centre = cellCentre(c.row, x58316_ui::programListColumnIds::scaleSet);
        const juce::ModifierKeys pressed(juce::ModifierKeys::leftButtonModifier);
        auto* peer = table.getPeer();
        ASSERT_NE(peer, nullptr);
        const auto inWindow = peer->getComponent().getLocalPoint(&table, centre);
        for (const auto mods : { juce::ModifierKeys(), pressed, juce::ModifierKeys(), pressed, juce::ModifierKeys() })
            peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, inWindow, mods,
                                   juce::MouseInputSource::defaultPressure,
                                   juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
        ASSERT_TRUE(testsupport::pumpMessagesUntil(isAMenuOpen)) << "the double click opens the list";
        pumpMessages(settleMilliseconds);

        auto* list = juce::Component::getCurrentlyModalComponent();
        ASSERT_NE(list, nullptr);
        const auto items = itemsOf(*list);
        const auto ticked = std::find_if(items.begin(), items.end(), [](auto* item) {
            return item->getAccessibilityHandler()->getCurrentState().isChecked();
        });
        ASSERT_GE(items.size(), 4u);
        ASSERT_NE(ticked, items.end()) << "the list shows the row's scale set ticked";
        if (c.choice == Choice::keyboard)
        {
            // From the ticked item one down: another scale set, wherever the
            // pointer of the X server rests.
            (*ticked)->getAccessibilityHandler()->getActions().invoke(juce::AccessibilityActionType::focus);
            list->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
            list->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        }
        else
        {
            auto* other = items[ticked == items.begin() + 2 ? 3 : 2];
            other->getAccessibilityHandler()->getActions().invoke(juce::AccessibilityActionType::press);
        }
        ASSERT_TRUE(testsupport::pumpMessagesUntil([] { return !isAMenuOpen(); })) << "the choice closes the list";
        ASSERT_TRUE(testsupport::pumpMessagesUntil([&] {
            return library().getProgramData(c.row).image[x58316_data::ProgramData::scaleSetOffset]
                   != scaleSetByteBefore;
        })) << "the choice reaches the program, shown before as item " << chosenBefore;

        pumpMessages(settleMilliseconds);
        expectScreenShowsAFreshPaint(*window, "after-scale-set-chosen");
    }
}

// A row dragged onto another and dropped: the picture of the row that
// followed the pointer is gone from the screen.
TEST_F(ScreenRepaints, NoPictureOfADraggedRowStaysOnTheScreen)
{
    auto& table = programTable();
    auto& list = table.getTable();
    const x58316_data::LibraryData before(library());
    juce::SparseSet<int> dragged;
    dragged.addRange({ 2, 3 });
    list.setSelectedRows(dragged, juce::sendNotification);
    pumpMessages(50);

    const auto rowHeight = (float) list.getRowHeight();
    const auto from = cellCentre(2, x58316_ui::programListColumnIds::number);
    const auto to = cellCentre(6, x58316_ui::programListColumnIds::vco1Wave)
                    + juce::Point<float>(0.0f, -rowHeight / 2.0f + 3.0f); // the top of row 6
    testsupport::dragWithTheMouse(table, from, to);
    ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return !list.isDragActive(); }));
    ASSERT_EQ(library().getProgramData(4).hash, before.getProgramData(2).hash) << "the row was moved";

    pumpMessages(settleMilliseconds);
    expectScreenShowsAFreshPaint(*window, "after-row-dropped");
}
