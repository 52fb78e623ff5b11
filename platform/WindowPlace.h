#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

#include "platform/WindowPlaceModel.h"

namespace platform
{
// The work areas of this desktop's displays (without the panels and docks
// that reserve their edges), the main display's first.
juce::Array<juce::Rectangle<int>> workAreas();

// The one owner of a top-level window's place on the display server, for a
// window with the native title bar as for one that draws its own. Each
// top-level window of the program has one, made with the window and deleted
// before it; the window is shown, and moved by the program, through it.
//
// What it keeps, for the window's whole life:
// - The window manager reads the window's size hints (WM_NORMAL_HINTS) as
//   written in one place: static gravity (the content where it is asked to
//   be, whatever frame the window manager gives it), the place the program
//   asked for last, and the content limits the program set, always all of
//   them. The framework's own writes and moves are taken over for this.
// - The framework's idea of the window's place and size is read from the
//   server whenever the server says the window or its frame moved, or the
//   window was framed, mapped or resized: one tap on the events the
//   framework reads, seen before the framework handles them.
// - The window is shown at its place from its first frame, without waiting
//   for the window manager: the whole window lies on the work area, counted
//   with the frame the window manager gave another window of this session;
//   before any, with the frame the window manager said it will give this
//   one when it was asked as the window was made and has answered by the
//   map, or else with a frame as large as the usual ones.
//   Once the window is framed, and only while it is still where the program
//   put it, it is moved once more to its place fitted with the real frame
//   if it is not there. A move, a fit or a maximise by the user or the
//   window manager is never undone.
// - The place to store is the one the window has when it is not maximised
//   (RestoredPlace), followed as the server tells of the window's changes.
// Message thread only. Without a display server, the window is simply shown.
class WindowPlace : private juce::ComponentListener, private juce::AsyncUpdater
{
public:
    explicit WindowPlace(juce::Component& window);
    ~WindowPlace() override;

    // The content's size limits, from now on and on every run of the window
    // (a window the user may not resize keeps its size without them).
    void setContentLimits(const ContentLimits& limits);

    // Settings the window manager is to have before the window is mapped
    // (its icon, the window it belongs to): called with the window's peer,
    // after it was made and before it is mapped.
    using BeforeMapping = std::function<void(juce::ComponentPeer&)>;

    // Adds the window to the desktop unless it is there already (settings
    // that make the native window again, such as the title bar and the
    // resizing mode, are made before), and shows it at its bounds now.
    void show(const BeforeMapping& beforeMapping = {});

    // A move the program asks for (before or after show).
    void place(juce::Rectangle<int> bounds);

    // The place the window has when it is not maximised: the one to store.
    juce::Rectangle<int> getRestoredPlace() const noexcept { return restored.get(); }
    bool isMaximised() const noexcept { return restored.isMaximised(); }

    // For the owner's own event tap: the limits set, and a change the
    // display server told of (handled once the framework is done with it).
    const std::optional<ContentLimits>& contentLimits() const noexcept { return limits; }
    void triggerServerChange();
    // The window's bounds (in pixels) and state as the server has them now.
    void followServer(juce::Rectangle<int> bounds, bool maximised);
    // A move or a new size the framework asks for (in pixels), as the place
    // to store until the server tells where it put the window.
    void followRequest(juce::Rectangle<int> bounds, bool moves);
    struct ServerState;

private:
    void componentMovedOrResized(juce::Component&, bool wasMoved, bool wasResized) override;
    void componentParentHierarchyChanged(juce::Component&) override;
    void handleAsyncUpdate() override;
    void fitOnceFramed();
    void askForFrameBeforeMapping();

    juce::Component& window;
    std::optional<ContentLimits> limits;
    RestoredPlace restored;
    std::unique_ptr<ServerState> server;
    // The native window the window manager was asked for its frame for.
    unsigned long frameAskedFor = 0;

    JUCE_DECLARE_NON_COPYABLE(WindowPlace)
};
} // namespace platform
