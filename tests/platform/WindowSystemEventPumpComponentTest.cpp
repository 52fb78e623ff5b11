#include <gtest/gtest.h>

#include "platform/FrameworkX11Window.h"
#include "platform/WindowSystemEventPump.h"
#include "support/WindowFrames.h"

namespace
{
// A window of the framework's on the desktop: the framework hears of every
// change of its properties.
class PlainWindow : public juce::Component
{
public:
    PlainWindow()
    {
        setBounds(120, 100, 300, 200);
        addToDesktop(0);
        setVisible(true);
    }
    ~PlainWindow() override { removeFromDesktop(); }
};

int queuedNotices(::Display* display)
{
    juce::XWindowSystemUtilities::ScopedXLock lock;
    return XEventsQueued(display, QueuedAlready);
}

// Notices of the server read into the client library's queue by a round
// trip, as the framework's own round trips read them: the connection has
// nothing more to read, so the framework is not woken up for them.
void queueNotices(::Display* display, ::Window window, int count)
{
    juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto property = XInternAtom(display, "_SZO_PUMP_TEST", False);
    for (int change = 0; change < count; ++change)
    {
        const long value = change;
        XChangeProperty(display, window, property, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&value), 1);
    }
    XSync(display, False);
}
} // namespace

// Every notice waiting in the client library's queue is handed to the
// framework by one pump, the last one included, however many wait.
TEST(WindowSystemEventPump, HandsEveryQueuedNoticeToTheFramework)
{
    PlainWindow window;
    auto* display = platform::frameworkDisplay();
    ASSERT_NE(display, nullptr);
    const auto native = (::Window) testsupport::nativeWindowOf(window);
    ASSERT_NE(native, 0u);

    for (const int count : { 1, 2, 7 })
    {
        SCOPED_TRACE(testing::Message() << count << " notices queued");
        // What came before is handled first: only the test's notices wait.
        platform::WindowSystemEventPump::pump();
        ASSERT_EQ(queuedNotices(display), 0);
        queueNotices(display, native, count);
        ASSERT_GE(queuedNotices(display), count) << "the round trip did not queue the notices";

        platform::WindowSystemEventPump::pump();
        EXPECT_EQ(queuedNotices(display), 0) << "notices were left in the queue";
    }
}
