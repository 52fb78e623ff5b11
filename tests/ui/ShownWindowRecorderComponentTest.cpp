#include <gtest/gtest.h>

#include "support/ShownWindowRecorder.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <algorithm>

// The record of shown windows misses none, also one that a window manager
// framed and showed before the recorder could begin to watch it, as on a
// busy machine. Here another client makes a window, puts it into a frame of
// its own and shows both while it holds the server, so the recorder can ask
// for the window's notifications only once all of that has happened.
TEST(ShownWindowRecorder, RecordsAWindowFramedAndShownBeforeItCouldWatchIt)
{
    juce::Desktop::getInstance(); // the framework's connection, which the record waits on
    testsupport::ShownWindowRecorder recorder;
    ASSERT_TRUE(recorder.isRecording());

    ::Display* windowManager = XOpenDisplay(nullptr);
    ASSERT_NE(windowManager, nullptr);
    const auto root = DefaultRootWindow(windowManager);
    XGrabServer(windowManager);
    const auto client = XCreateSimpleWindow(windowManager, root, 0, 0, 280, 170, 0, 0, 0);
    const long process = getpid();
    XChangeProperty(windowManager, client, XInternAtom(windowManager, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&process), 1);
    // A window manager's frame, which a window manager running on the test's
    // display leaves alone.
    XSetWindowAttributes frameAttributes {};
    frameAttributes.override_redirect = True;
    const auto frame = XCreateWindow(windowManager, root, 100, 80, 300, 200, 0, CopyFromParent, InputOutput,
                                     CopyFromParent, CWOverrideRedirect, &frameAttributes);
    XReparentWindow(windowManager, client, frame, 10, 20);
    XMapWindow(windowManager, client);
    XMapWindow(windowManager, frame);
    XUngrabServer(windowManager);
    XSync(windowManager, False);

    const auto shown = recorder.getShownWindows();
    EXPECT_NE(std::find(shown.begin(), shown.end(), (unsigned long) client), shown.end());

    XDestroyWindow(windowManager, frame);
    XCloseDisplay(windowManager);
}
