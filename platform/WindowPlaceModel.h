#pragma once

#include <juce_graphics/juce_graphics.h>

#include <chrono>
#include <optional>
#include <vector>

namespace platform
{
// The rules of a top-level window's place, apart from the display server so
// that tests reach them without a display. Every rectangle here is a
// window's content area (what the program places; the window manager's frame
// lies around it), in one coordinate space.

// The size limits the program sets for a window's content.
struct ContentLimits
{
    int minimumWidth = 0;
    int minimumHeight = 0;
    int maximumWidth = 0;
    int maximumHeight = 0;

    bool operator==(const ContentLimits& other) const noexcept
    {
        return minimumWidth == other.minimumWidth && minimumHeight == other.minimumHeight
               && maximumWidth == other.maximumWidth && maximumHeight == other.maximumHeight;
    }
    bool operator!=(const ContentLimits& other) const noexcept { return !(*this == other); }
};

// What a window's size hints say, always all of it: the content is placed by
// static gravity (where it is asked to be, whatever frame the window manager
// gives it), at the place the program asked for last, within the limits the
// program set. A window the user may not resize has its size as both limits.
struct PlaceHints
{
    juce::Rectangle<int> place;
    std::optional<ContentLimits> limits;

    bool operator==(const PlaceHints& other) const noexcept
    {
        return place == other.place && limits == other.limits;
    }
    bool operator!=(const PlaceHints& other) const noexcept { return !(*this == other); }
};
PlaceHints makePlaceHints(juce::Rectangle<int> askedPlace, const std::optional<ContentLimits>& setLimits,
                          bool resizable);

// Where a window stored at bounds opens: unchanged when it lies wholly inside
// one of the areas; otherwise moved, and shrunk where it is larger, into the
// area it overlaps most, or into the first area (the main display) when it
// overlaps none. Without any area the bounds stay as they are. Computed
// without overflow for any bounds.
juce::Rectangle<int> keepOnDisplay(juce::Rectangle<int> bounds, const juce::Array<juce::Rectangle<int>>& areas);

// The content's place such that the whole window, its frame around the
// content included, lies inside one of the work areas (keepOnDisplay of the
// framed window); the content shrinks where the whole is larger.
juce::Rectangle<int> fitWithFrame(juce::Rectangle<int> content, const juce::BorderSize<int>& frame,
                                  const juce::Array<juce::Rectangle<int>>& workAreas);

// Once a window manager has framed a window, and only while the window is
// still where the program put it (asked; shown is the content's place on the
// server): the one move that brings it to the place the program wanted for
// it, fitted with the frame the window manager gave it, when that is not
// where it is. The wanted place is the one before the window was fitted
// with a frame guessed before the window manager told the real one: a guess
// too large leaves the window lower than it need be, one too small its frame
// off the work area. Nothing otherwise, so that a place the window manager
// or the user chose is never undone.
std::optional<juce::Rectangle<int>> moveOnceFramed(juce::Rectangle<int> wanted, juce::Rectangle<int> asked,
                                                   juce::Rectangle<int> shown, const juce::BorderSize<int>& frame,
                                                   const juce::Array<juce::Rectangle<int>>& workAreas);

// What a maximise grows a window to: the work area it is on, which the
// window fills with its frame, unless the content's limits stop it first.
struct MaximiseRoom
{
    juce::Array<juce::Rectangle<int>> workAreas;
    // The largest frame the window had, side by side: a window manager may
    // make the frame thinner as it maximises, before or after the growth.
    juce::BorderSize<int> frame;
    std::optional<ContentLimits> limits;
};

// Whether the change of a window's bounds from before to after may be a step
// of a maximise: along each side it changed (moved or resized), the window
// now fills a work area with its frame, or starts at the area's edge with
// the size it had or the largest its limits allow (a window that may not
// grow as large as the area is put at its top left). A user's resize seldom
// ends there; a user's move or resize to the screen's edges does, which is
// why only the time tells it from a maximise's own (RestoredPlace).
bool changedAsAMaximise(juce::Rectangle<int> before, juce::Rectangle<int> after, const MaximiseRoom& room);

// How long before a window is said to be maximised its changes may be the
// maximise's own: a window manager tells a maximise's steps within
// milliseconds of each other, while a user's last change before the
// maximise is an action of its own, a moment earlier.
constexpr std::chrono::milliseconds maximiseStepsHeardWithin { 500 };

// The place a window has when it is not maximised: what is stored for the
// next start, and where the window goes back to when it is restored. It
// follows the window's bounds while the window is not maximised, and keeps
// them while it is. Window managers tell a maximise in different orders:
// some say the window is maximised and then grow it (openbox, metacity),
// others grow it first (icewm, xfwm4), or grow it along one side, say so,
// and grow it along the other (fluxbox). The changes heard just before the
// window was said to be maximised that left it as a maximise does are the
// maximise's own; the place before them is the user's, also when the user
// had made the window as high or as wide as the screen.
class RestoredPlace
{
public:
    using Moment = std::chrono::steady_clock::time_point;

    // Every time the window's bounds or its maximised state may have changed,
    // in the order the display server told them, with the moment the
    // program heard them. The room is needed only when the window is now
    // said to be maximised, and was not before.
    void update(juce::Rectangle<int> bounds, bool maximised, Moment heardAt, const MaximiseRoom& room = {});

    juce::Rectangle<int> get() const noexcept { return restored; }
    bool isMaximised() const noexcept { return maximised; }
    bool becomesMaximised(bool isNowMaximised) const noexcept { return isNowMaximised && !maximised; }

private:
    // A change of the restored place: the place before it, and when it was
    // heard. Only those heard within maximiseStepsHeardWithin of the latest
    // are kept.
    struct Change
    {
        juce::Rectangle<int> before;
        Moment heardAt;
    };

    juce::Rectangle<int> restored;
    std::vector<Change> recentChanges;
    bool maximised = false;
};
} // namespace platform
