#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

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

// Once a window manager has framed a window: the one move that brings the
// whole window onto the work area, when the window is still where the
// program put it (shown is the content's place on the server) and its frame
// is not wholly inside; nothing otherwise, so that a place the window manager
// or the user chose is never undone.
std::optional<juce::Rectangle<int>> moveOnceFramed(juce::Rectangle<int> asked, juce::Rectangle<int> shown,
                                                   const juce::BorderSize<int>& frame,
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

// Whether the change of a window's bounds from before to after is one a
// maximise makes: the window grew, and along each side it grew in, it now
// fills a work area with its frame or has reached its maximum size. A user's
// resize seldom ends exactly there.
bool grewAsAMaximise(juce::Rectangle<int> before, juce::Rectangle<int> after, const MaximiseRoom& room);

// The place a window has when it is not maximised: what is stored for the
// next start, and where the window goes back to when it is restored. It
// follows the window's bounds while the window is not maximised, and keeps
// them while it is. Window managers tell a maximise in different orders:
// some say the window is maximised and then grow it (openbox, metacity),
// others grow it first (icewm, xfwm4), or grow it along one side, say so,
// and grow it along the other (fluxbox). Bounds that the last change before
// the window was said to be maximised grew as a maximise does are the
// maximised ones; those before them are the user's.
class RestoredPlace
{
public:
    // Every time the window's bounds or its maximised state may have changed,
    // in the order the display server told them. The room is needed only
    // when the window is now said to be maximised, and was not before.
    void update(juce::Rectangle<int> bounds, bool maximised, const MaximiseRoom& room = {});

    juce::Rectangle<int> get() const noexcept { return restored; }
    bool isMaximised() const noexcept { return maximised; }
    bool becomesMaximised(bool isNowMaximised) const noexcept { return isNowMaximised && !maximised; }

private:
    juce::Rectangle<int> restored;
    juce::Rectangle<int> previous;
    bool maximised = false;
};
} // namespace platform
