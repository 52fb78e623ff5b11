#include <gtest/gtest.h>

#include <optional>

#include "application/ApplicationFonts.h"
#include "preferences/PreferencesData.h"
#include "support/ApplicationServices.h"
#include "support/MessageLoop.h"
#include "support/ShownWindowRecorder.h"
#include "support/WindowFrames.h"
#include "ui/MainAppWindow.h"
#include "ui/MainWindowManager.h"

// After the other headers: the X headers define names they use.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace
{
// The number of requests for frame extents the stand-in window manager that
// never answers them has heard of (tests/windowmanager); nothing elsewhere.
std::optional<long> frameExtentRequestsHeard()
{
    ::Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return std::nullopt;
    std::optional<long> heard;
    const ::Atom property = XInternAtom(display, "_SZO_FRAME_EXTENTS_REQUESTS", True);
    ::Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (property != None
        && XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1, False, XA_CARDINAL, &type, &format,
                              &items, &after, &data)
               == Success
        && data != nullptr && format == 32 && items == 1)
        heard = *reinterpret_cast<const long*>(data);
    if (data != nullptr)
        XFree(data);
    XCloseDisplay(display);
    return heard;
}

// The first start: no place is stored.
void showFirstStartFrame()
{
    testsupport::forgetApplicationServicesAndPreferences();
    x58316_preferences::PreferencesData::getInstance();
    x58316_application::initialiseLanguage();
    x58316_ui::MainWindowManager::getInstance()->showWindowFrame();
}
} // namespace

// On the first start the window is shown centred on the screen from its
// first frame, and stays there: under a window manager, which frames it, as
// without one. The record comes from another connection to the display.
TEST(MainWindowAtStart, IsShownCentredOnAFirstStartFromItsFirstFrame)
{
    testsupport::ShownWindowRecorder recorder;
    ASSERT_TRUE(recorder.isRecording());
    showFirstStartFrame();
    auto* windows = x58316_ui::MainWindowManager::getInstance();
    auto& window = *windows->getWindow();
    testsupport::waitUntilPlaced(window);
    testsupport::pumpMessages(300);

    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    const juce::Point<int> centred(screen.getX() + (screen.getWidth() - window.getWidth()) / 2,
                                   screen.getY() + (screen.getHeight() - window.getHeight()) / 2);
    ASSERT_NE(window.getPeer(), nullptr);
    const auto shown = recorder.getShownStates(*window.getPeer());
    ASSERT_FALSE(shown.empty()) << "the window was never shown";
    for (const auto& state : shown)
        EXPECT_EQ(state.position, centred);
    // And the place stored at the close is that place.
    windows->deleteWindow();
    auto* preferences = x58316_preferences::PreferencesData::getInstance();
    EXPECT_EQ(preferences->getInt(x58316_preferences::mainWindowPositionXKey, -1), centred.x);
    EXPECT_EQ(preferences->getInt(x58316_preferences::mainWindowPositionYKey, -1), centred.y);
    testsupport::forgetApplicationServicesAndPreferences();
}

// A window manager that says it tells a window's frame before framing it may
// never answer (the stand-in does not): the window is asked for once, as soon
// as it exists, and mapped without the answer, so nothing waits for it
// before the user sees the window.
TEST(MainWindowAtStart, IsMappedThoughTheWindowManagerNeverTellsTheFrameItWasAskedFor)
{
    testsupport::ShownWindowRecorder recorder;
    ASSERT_TRUE(recorder.isRecording());
    const auto heardBefore = frameExtentRequestsHeard();
    showFirstStartFrame();
    auto& window = *x58316_ui::MainWindowManager::getInstance()->getWindow();
    ASSERT_NE(window.getPeer(), nullptr);
    EXPECT_TRUE(testsupport::pumpMessagesUntil([&] { return recorder.hasBeenShown(*window.getPeer()); }, 60000));
    // Only the stand-in counts the requests.
    if (heardBefore)
        EXPECT_LE(frameExtentRequestsHeard().value_or(0) - *heardBefore, 1);
    x58316_ui::MainWindowManager::getInstance()->deleteWindow();
    testsupport::forgetApplicationServicesAndPreferences();
}
