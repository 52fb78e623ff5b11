#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

#include "platform/FramedWindowState.h"
#include "ui/ShowingInPlace.h"

namespace ui
{
// Size limits of a window's content area (what the framework's bounds of a
// window with the native title bar describe).
struct ContentSizeLimits
{
    int minimumWidth = 0;
    int minimumHeight = 0;
    int maximumWidth = 0;
    int maximumHeight = 0;
};

// The limits to give the framework's constrainer, which counts the native
// frame into them and hands the window manager the limits less the frame.
ContentSizeLimits includingFrame(const ContentSizeLimits& content, const juce::BorderSize<int>& frame);

// What a placement does next, from the bounds asked for, the window's bounds
// as the framework last heard of them and what the display server holds now.
enum class FramePlacementStep
{
    wait,       // not framed yet, or a move of ours is still on its way
    placeAgain, // framed, and the window manager has the window elsewhere
    done,       // framed where it was asked to be
};
FramePlacementStep nextFramePlacementStep(juce::Rectangle<int> asked, juce::Rectangle<int> known,
                                          const std::optional<platform::FramedWindowState>& server);

// Places a window with the native title bar so that its content area lands
// where it was asked to, also under a window manager. The framework positions
// such a window by its content area, but a window manager may put the frame
// where the content was asked to be (the content then lands lower and further
// right by the frame), or place the window by its own policy: the framework
// rewrites the window's size hints without the position whenever it hears
// that the window moved, so a window manager that comes to a new window late
// no longer sees that the application chose the place. Until the window
// manager has framed the window where it was asked to be, the window is
// placed again each time it is heard to be elsewhere. Its size limits are
// given with the frame counted in (and again when the frame changes), as the
// framework hands the window manager the limits less the frame, so the
// content gets exactly the sizes asked for. Without a window manager nothing
// frames the window and nothing is done again.
class NativeFramePlacement : private juce::Timer
{
public:
    explicit NativeFramePlacement(juce::ResizableWindow& window);
    ~NativeFramePlacement() override;

    // Sets the content's size limits now and again whenever the frame changes.
    void setContentSizeLimits(const ContentSizeLimits& limits);

    // Places the content area at bounds now, and again until the window
    // manager has framed the window there (one that does not keep the place
    // it was handed). The window's owner moves it by this call until the
    // window is shown and placed: a move of its own in the meantime is taken
    // back. From then on, a native window made again (as the framework does
    // when the window's style changes) is kept where the window was.
    void place(juce::Rectangle<int> bounds);

    // Shows the window where it was placed, with its icon for the window
    // manager (ShowingInPlace).
    void show(const juce::Image& icon);

    // True from place() until the window is framed where it was asked to be
    // (or the window manager keeps it elsewhere, or none frames it).
    bool isPlacing() const noexcept { return askedBounds.has_value(); }

    // The window calls this from moved() and resized(), so the placement is
    // mended as soon as the window manager has framed the window.
    void windowMovedOrResized();

private:
    void timerCallback() override;
    void startPlacing(juce::Rectangle<int> bounds);
    void followFrame();
    juce::BorderSize<int> currentFrame() const;

    juce::ResizableWindow& window;
    ShowingInPlace showing { window };
    std::optional<ContentSizeLimits> contentLimits;
    std::optional<juce::Rectangle<int>> askedBounds;
    // The native window last placed (none before the first placement).
    void* placedWindow = nullptr;
    juce::BorderSize<int> appliedFrame;
    int remainingChecks = 0;
    int placementsLeft = 0;
    bool applying = false;
};
} // namespace ui
