#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "support/MessageLoop.h"
#include "ui/AskingWindow.h"

namespace
{
// A window of the application's own, shown and given the keyboard focus.
struct ShownWindow : juce::DocumentWindow
{
    explicit ShownWindow(const juce::String& name, int x) : juce::DocumentWindow(name, juce::Colours::white, 0, true)
    {
        setUsingNativeTitleBar(true);
        setSize(300, 200);
        setTopLeftPosition(x, 100);
        setVisible(true);
    }
};

// A question belongs to the modal window while one is shown, even when the
// framework still names another window the active one (a modal window the
// user has not clicked yet, or one the window manager has not focused yet):
// the active window is the answer only while nothing is modal.
TEST(AskingWindow, IsTheModalWindowWhileOneIsShownElseTheActiveOne)
{
    ShownWindow main("main", 100);
    ShownWindow other("other", 500);

    // The main window active, the other one not.
    main.toFront(true);
    ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return main.isActiveWindow() && !other.isActiveWindow(); }))
        << "the main window never became the active window";
    EXPECT_EQ(ui::askingWindow(), &main);

    // The other one active: it is asked from.
    other.toFront(true);
    ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return other.isActiveWindow() && !main.isActiveWindow(); }))
        << "the other window never became the active window";
    EXPECT_EQ(ui::askingWindow(), &other);

    // A modal window shown without taking the focus: the main window stays
    // the active one, and the question belongs to the modal window.
    main.toFront(true);
    ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return main.isActiveWindow(); }));
    juce::Component modal;
    modal.setBounds(200, 400, 200, 100);
    modal.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
    modal.setVisible(true);
    modal.enterModalState(false);
    testsupport::pumpMessages();
    ASSERT_TRUE(main.isActiveWindow()) << "the modal window took the focus: the case is not shown";
    EXPECT_EQ(ui::modalWindow(), &modal);
    EXPECT_EQ(ui::askingWindow(), &modal);

    // Once it is gone, the active window is asked from again.
    modal.exitModalState(0);
    modal.removeFromDesktop();
    EXPECT_EQ(ui::askingWindow(), &main);
}
} // namespace
