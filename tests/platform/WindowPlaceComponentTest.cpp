#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/FrameworkX11Window.h"
#include "platform/WindowPlace.h"
#include "platform/WindowSystemEventPump.h"
#include "support/DisplayServerView.h"
#include "support/MessageLoop.h"
#include "support/WindowFrames.h"

// After the other headers: the X headers define names they use.
#include <X11/Xutil.h>

namespace
{
// A window with the native title bar, as the program's main and preset
// windows are, shown through its owner of the place.
class TitledWindow : public juce::DocumentWindow
{
public:
    TitledWindow() : juce::DocumentWindow("Window place", juce::Colours::white, juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar(true);
        setResizable(true, false);
        setBounds(initialPlace);
    }

    void show() { place.show(); }

    // Until the window manager (if any) has framed the window and the
    // framework counts the frame in: a move from then on is one the frame
    // is counted out of.
    void waitUntilTaken() { testsupport::waitUntilPlaced(*this); }

    void closeButtonPressed() override {}

    static inline const juce::Rectangle<int> initialPlace { 230, 170, 420, 300 };

    platform::WindowPlace place { *this };
};

// A window that draws its own title bar and has one size, as the program's
// dialogs have: a drag by that title bar is a move the program asks for.
class DrawnTitleWindow : public juce::DocumentWindow
{
public:
    DrawnTitleWindow() : juce::DocumentWindow("Drawn title", juce::Colours::white, juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar(false);
        setResizable(false, false);
        setBounds(300, 240, 360, 260);
    }

    void show() { place.show(); }
    void closeButtonPressed() override {}

    platform::WindowPlace place { *this };
};

// Once the framework has handled everything the display server told it so
// far, and every update that set off: a message posted after them arrives
// after them.
void handleWhatTheServerToldSoFar()
{
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XSync(platform::frameworkDisplay(), False);
    }
    platform::WindowSystemEventPump::pump();
    bool arrived = false;
    juce::MessageManager::callAsync([&arrived] { arrived = true; });
    EXPECT_TRUE(testsupport::pumpMessagesUntil([&arrived] { return arrived; }, 60000));
}
} // namespace

// A window manager reads a window's size hints whenever they change, and
// places the window by them when it maps it: they say static gravity (the
// content's place, whatever the frame) and the place the program asked for
// last, also after the framework has written them again, as it does whenever
// it hears that the window moved.
TEST(WindowPlace, TheSizeHintsSayStaticGravityAndTheContentsPlaceBeforeAndAfterTheMap)
{
    TitledWindow window;
    window.show();
    ASSERT_NE(window.getPeer(), nullptr);
    window.waitUntilTaken();
    const juce::Rectangle<int> moved(310, 260, 400, 280);
    window.setBounds(moved);

    testsupport::DisplayServerView server;
    ASSERT_TRUE(server.isConnected());
    const auto content = [&] { return server.contentOf(testsupport::nativeWindowOf(window)); };
    ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return content() == std::optional<juce::Rectangle<int>>(moved); },
                                               60000))
        << "the window never got to " << moved.toString();
    // The framework writes the hints again whenever it hears of a move.
    testsupport::pumpMessages(100);
    const auto hints = server.sizeHintsOf(testsupport::nativeWindowOf(window));
    ASSERT_TRUE(hints.has_value());
    EXPECT_NE(hints->flags & PWinGravity, 0);
    EXPECT_EQ(hints->gravity, StaticGravity);
    EXPECT_NE(hints->flags & USPosition, 0);
    EXPECT_EQ(hints->place.getPosition(), moved.getPosition());
}

// Once the framework knows the window's frame, it asks for the frame's place
// in each move: the content still lands where the program asked, every time
// (under a window manager that frames the window, the frame is counted back
// in; without one there is no frame).
TEST(WindowPlace, EveryMoveAfterTheFrameIsKnownPutsTheContentWhereAsked)
{
    TitledWindow window;
    window.show();
    ASSERT_NE(window.getPeer(), nullptr);
    window.waitUntilTaken();
    testsupport::DisplayServerView server;
    ASSERT_TRUE(server.isConnected());
    const auto content = [&] { return server.contentOf(testsupport::nativeWindowOf(window)); };
    for (const auto& asked : { juce::Rectangle<int>(150, 120, 420, 300), juce::Rectangle<int>(600, 500, 380, 260),
                               juce::Rectangle<int>(40, 60, 380, 260) })
    {
        SCOPED_TRACE(asked.toString());
        window.setBounds(asked);
        // Shown there, and the framework has handled what the server said
        // of it (it may have heard of a place on the way in between).
        const auto isAsked = [&] {
            return content() == std::optional<juce::Rectangle<int>>(asked)
                   && window.getScreenPosition() == asked.getPosition();
        };
        EXPECT_TRUE(testsupport::pumpMessagesUntil(isAsked, 60000))
            << "the content is at " << content().value_or(juce::Rectangle<int>()).toString()
            << ", the framework has it at " << window.getScreenPosition().toString();
    }
}

// The program's moves of a window the user may resize keep the content
// limits in its size hints: a window manager reads the hints whenever they
// change, and without the limits it would let the user (or a maximise) make
// the window any size.
TEST(WindowPlace, AProgramMoveKeepsTheContentLimitsInTheSizeHints)
{
    TitledWindow window;
    const platform::ContentLimits limits { 300, 200, 700, 500 };
    window.place.setContentLimits(limits);
    window.show();
    ASSERT_NE(window.getPeer(), nullptr);
    window.waitUntilTaken();
    testsupport::DisplayServerView server;
    ASSERT_TRUE(server.isConnected());
    const auto native = testsupport::nativeWindowOf(window);

    const auto expectLimits = [&](const char* when) {
        const auto hints = server.sizeHintsOf(native);
        ASSERT_TRUE(hints.has_value()) << when;
        ASSERT_NE(hints->flags & PMinSize, 0) << "no minimum size in the hints " << when;
        ASSERT_NE(hints->flags & PMaxSize, 0) << "no maximum size in the hints " << when;
        EXPECT_EQ(hints->minimumSize, juce::Point<int>(limits.minimumWidth, limits.minimumHeight)) << when;
        EXPECT_EQ(hints->maximumSize, juce::Point<int>(limits.maximumWidth, limits.maximumHeight)) << when;
    };
    for (const auto& moved : { juce::Rectangle<int>(310, 260, 400, 280), juce::Rectangle<int>(90, 70, 400, 280) })
    {
        SCOPED_TRACE(moved.toString());
        window.place.place(moved);
        // As the window manager reads them when it gets the move, before the
        // framework has heard anything of it.
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            XSync(platform::frameworkDisplay(), False);
        }
        expectLimits("with the move");
        // And once the framework has handled what the server told of it.
        ASSERT_TRUE(testsupport::pumpMessagesUntil(
            [&] {
                return server.contentOf(native) == std::optional<juce::Rectangle<int>>(moved)
                       && window.getScreenPosition() == moved.getPosition();
            },
            60000))
            << "the window never got to " << moved.toString();
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            XSync(platform::frameworkDisplay(), False);
        }
        platform::WindowSystemEventPump::pump();
        expectLimits("after the move");
    }
}

// A window the program moved past the screen's edge (a dialog dragged by
// the title bar it draws, partly off the screen) stays where it was put: the
// one fit after the window was first framed is long done, and neither the
// program's later moves of another window nor of this one bring it back.
TEST(WindowPlace, AWindowMovedPastTheScreensEdgeStaysThere)
{
    DrawnTitleWindow dialog;
    dialog.show();
    TitledWindow other;
    other.show();
    ASSERT_NE(dialog.getPeer(), nullptr);
    ASSERT_NE(other.getPeer(), nullptr);
    testsupport::waitUntilPlaced(dialog);
    other.waitUntilTaken();
    testsupport::DisplayServerView server;
    ASSERT_TRUE(server.isConnected());
    const auto native = testsupport::nativeWindowOf(dialog);
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;

    // The program's move is sent; once the server shows the dialog where it
    // was put (waited for without running the program, which cannot move it
    // meanwhile), the program handles what the server told, and acts on it.
    const auto expectStaysAt = [&](juce::Rectangle<int> dropped, const char* after) {
        SCOPED_TRACE(after);
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            XSync(platform::frameworkDisplay(), False);
        }
        const auto deadline = juce::Time::getMillisecondCounter() + 60000;
        while (server.contentOf(native) != std::optional<juce::Rectangle<int>>(dropped)
               && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep(10);
        ASSERT_EQ(server.contentOf(native).value_or(juce::Rectangle<int>()).toString(), dropped.toString())
            << "the dialog never got where it was put";
        // A move the program made of what it heard has reached the server
        // after the second.
        handleWhatTheServerToldSoFar();
        handleWhatTheServerToldSoFar();
        EXPECT_EQ(server.contentOf(native).value_or(juce::Rectangle<int>()).toString(), dropped.toString())
            << "the dialog was moved from where it was put";
        EXPECT_EQ(dialog.getScreenPosition().toString(), dropped.getPosition().toString())
            << "the framework has the dialog elsewhere";
    };

    // Far to the right in one move, most of it past the edge.
    const auto pastTheRight = dialog.getBounds().withX(screen.getRight() - 120);
    dialog.setBounds(pastTheRight);
    expectStaysAt(pastTheRight, "the drag past the right edge");
    if (HasFatalFailure())
        return;

    other.place.place({ 150, 120, 420, 300 });
    expectStaysAt(pastTheRight, "a move of another window");
    if (HasFatalFailure())
        return;

    const auto pastTheBottom = dialog.getBounds().withPosition(200, screen.getBottom() - 90);
    dialog.setBounds(pastTheBottom);
    expectStaysAt(pastTheBottom, "a later drag past the bottom edge");
}
