#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace testsupport
{
// Watches the test's display from an X connection and a thread of its own,
// as another program on the desktop would, and records for every window on
// it each place where it is shown, from the display server's notifications
// in the server's own order: a place that lasted only between two requests
// is recorded too, and so is one a window manager gave a window before the
// application moved it. A window counts as shown while it and every window
// around it (a window manager's frame) are mapped. Create it before the
// windows it is to watch.
class ShownWindowRecorder
{
public:
    // One state of a shown window: its content area's top left on the
    // screen, in the display server's pixels, and whether the window held
    // its icon for the window manager (_NET_WM_ICON) then.
    struct ShownState
    {
        juce::Point<int> position;
        bool hasIcon = false;

        bool operator==(const ShownState& other) const
        {
            return position == other.position && hasIcon == other.hasIcon;
        }
    };

    ShownWindowRecorder();
    ~ShownWindowRecorder();

    ShownWindowRecorder(const ShownWindowRecorder&) = delete;
    ShownWindowRecorder& operator=(const ShownWindowRecorder&) = delete;

    // False without a display.
    bool isRecording() const noexcept { return thread.joinable(); }

    // Every state of the peer's native window from the first time it was
    // shown, in order, a state that repeats the one before it left out;
    // empty while it has never been shown. What the display server has done
    // so far is in it: the recorder first asks the server for a reply, which
    // comes only after every notification sent before it.
    std::vector<ShownState> getShownStates(juce::ComponentPeer& peer);

    // Whether the peer's native window has been shown (same wait).
    bool hasBeenShown(juce::ComponentPeer& peer) { return !getShownStates(peer).empty(); }

    // The same for a window of another process (a program the test
    // started), by its id: what the display server has done so far is in it.
    std::vector<ShownState> getShownStatesOf(unsigned long window);

    // The application's native windows shown so far, in the order in which
    // each was shown first (after the same wait as above); a window manager's
    // frames are not among them.
    std::vector<unsigned long> getShownWindows();

    // Sends the close request a window manager sends when the user closes
    // the window (WM_DELETE_WINDOW), from the recorder's connection; under a
    // window manager it asks the window manager to send it. A window that is
    // gone by then is no error. Returns once it is sent.
    void askToClose(unsigned long window);

private:
    struct Connection;
    struct Window;
    void record();
    void follow(unsigned long window, const void* createdEvent);
    void handle(const void* event);
    void noteShownStates();
    void waitForServer(juce::ComponentPeer* peer);
    void waitForServerItself();
    void waitForMarker(unsigned long marker);
    std::vector<ShownState> recordedStatesOf(unsigned long window);
    void sendCloseRequests();

    std::unique_ptr<Connection> connection;
    std::map<unsigned long, Window> windows;
    std::map<unsigned long, std::vector<ShownState>> shown;
    std::vector<unsigned long> shownOrder;
    // The windows this process made (they name it as theirs).
    std::set<unsigned long> applicationWindows;
    std::vector<unsigned long> closeRequests;
    std::atomic<unsigned long> closeRequestsSent { 0 };
    unsigned long closeRequestsAsked = 0;
    std::mutex lock;
    std::atomic<bool> stopping { false };
    std::atomic<unsigned long> markersSeen { 0 };
    std::thread thread;
};
// How a modal window was shown: every state from its first frame, and where
// its content was at the end.
struct ShownWindowRecord
{
    std::vector<ShownWindowRecorder::ShownState> shown;
    // The window's bounds at the end, in the display server's pixels.
    juce::Rectangle<int> finalBounds;
    bool recorded = false;
};

// A step for a ModalWindowScript: waits until the window has been shown for
// settleMilliseconds (a window manager has framed it and any move has come
// by then), then fills record and returns true.
std::function<bool(juce::Component&)> recordShownWindow(ShownWindowRecorder& recorder, ShownWindowRecord& record,
                                                        int settleMilliseconds = 300);
} // namespace testsupport
