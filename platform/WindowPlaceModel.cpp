#include "platform/WindowPlaceModel.h"

#include <algorithm>

namespace platform
{
namespace
{
// One axis of a rectangle, in arithmetic that cannot overflow.
struct Span
{
    juce::int64 start;
    juce::int64 size;

    juce::int64 end() const { return start + size; }
};

Span horizontal(const juce::Rectangle<int>& r)
{
    return { r.getX(), std::max(r.getWidth(), 0) };
}

Span vertical(const juce::Rectangle<int>& r)
{
    return { r.getY(), std::max(r.getHeight(), 0) };
}

bool contains(Span outer, Span inner)
{
    return inner.start >= outer.start && inner.end() <= outer.end();
}

juce::int64 overlap(Span a, Span b)
{
    return std::max<juce::int64>(0, std::min(a.end(), b.end()) - std::max(a.start, b.start));
}

// The span moved, and shrunk where it is larger, into the area's span.
Span constrained(Span span, Span area)
{
    const auto size = std::min(span.size, area.size);
    const auto start = std::clamp(span.start, area.start, area.end() - size);
    return { start, size };
}

bool isInsideOne(juce::Rectangle<int> bounds, const juce::Array<juce::Rectangle<int>>& areas)
{
    return std::any_of(areas.begin(), areas.end(), [bounds](const juce::Rectangle<int>& area) {
        return contains(horizontal(area), horizontal(bounds)) && contains(vertical(area), vertical(bounds));
    });
}

// The frame's sides, each at least 0 and small enough that no sum with a
// window's numbers overflows.
juce::BorderSize<int> saneFrame(const juce::BorderSize<int>& frame)
{
    constexpr int largestSide = 1 << 12;
    const auto side = [](int value) { return juce::jlimit(0, largestSide, value); };
    return { side(frame.getTop()), side(frame.getLeft()), side(frame.getBottom()), side(frame.getRight()) };
}
} // namespace

PlaceHints makePlaceHints(juce::Rectangle<int> askedPlace, const std::optional<ContentLimits>& setLimits,
                          bool resizable)
{
    PlaceHints hints;
    hints.place = askedPlace;
    if (!resizable)
        hints.limits = ContentLimits { askedPlace.getWidth(), askedPlace.getHeight(), askedPlace.getWidth(),
                                       askedPlace.getHeight() };
    else
        hints.limits = setLimits;
    return hints;
}

juce::Rectangle<int> keepOnDisplay(juce::Rectangle<int> bounds, const juce::Array<juce::Rectangle<int>>& areas)
{
    if (areas.isEmpty())
        return bounds;

    const auto x = horizontal(bounds);
    const auto y = vertical(bounds);
    const juce::Rectangle<int>* target = &areas.getReference(0);
    juce::int64 largestOverlap = 0;
    for (const auto& area : areas)
    {
        const auto areaX = horizontal(area);
        const auto areaY = vertical(area);
        if (contains(areaX, x) && contains(areaY, y))
            return bounds;
        // At most 2^31 by 2^31: fits.
        const auto overlapSize = overlap(areaX, x) * overlap(areaY, y);
        if (overlapSize > largestOverlap)
        {
            largestOverlap = overlapSize;
            target = &area;
        }
    }
    // Within a display area every number fits an int again.
    const auto placedX = constrained(x, horizontal(*target));
    const auto placedY = constrained(y, vertical(*target));
    return { (int) placedX.start, (int) placedY.start, (int) placedX.size, (int) placedY.size };
}

juce::Rectangle<int> fitWithFrame(juce::Rectangle<int> content, const juce::BorderSize<int>& frame,
                                  const juce::Array<juce::Rectangle<int>>& workAreas)
{
    if (workAreas.isEmpty())
        return content;
    const auto sides = saneFrame(frame);
    // Far positions are brought near first, so that the frame added to them
    // cannot overflow; keepOnDisplay moves them onto an area anyway.
    constexpr int farthest = 1 << 28;
    const auto near = juce::Rectangle<int>(juce::jlimit(-farthest, farthest, content.getX()),
                                           juce::jlimit(-farthest, farthest, content.getY()),
                                           juce::jlimit(0, farthest, content.getWidth()),
                                           juce::jlimit(0, farthest, content.getHeight()));
    const auto whole = keepOnDisplay(sides.addedTo(near), workAreas);
    const auto fitted = sides.subtractedFrom(whole);
    // A content that is kept where it was keeps its own numbers.
    return fitted == near ? content : fitted;
}

std::optional<juce::Rectangle<int>> moveOnceFramed(juce::Rectangle<int> asked, juce::Rectangle<int> shown,
                                                   const juce::BorderSize<int>& frame,
                                                   const juce::Array<juce::Rectangle<int>>& workAreas)
{
    if (shown.getPosition() != asked.getPosition() || workAreas.isEmpty())
        return std::nullopt;
    if (isInsideOne(saneFrame(frame).addedTo(shown), workAreas))
        return std::nullopt;
    const auto fitted = fitWithFrame(shown, frame, workAreas);
    if (fitted == shown)
        return std::nullopt;
    return fitted;
}

bool grewAsAMaximise(juce::Rectangle<int> before, juce::Rectangle<int> after, const MaximiseRoom& room)
{
    const bool grewWider = after.getWidth() > before.getWidth();
    const bool grewTaller = after.getHeight() > before.getHeight();
    if (!grewWider && !grewTaller)
        return false;
    const auto sides = saneFrame(room.frame);
    const auto outerX = Span { (juce::int64) after.getX() - sides.getLeft(),
                               (juce::int64) std::max(after.getWidth(), 0) + sides.getLeftAndRight() };
    const auto outerY = Span { (juce::int64) after.getY() - sides.getTop(),
                               (juce::int64) std::max(after.getHeight(), 0) + sides.getTopAndBottom() };
    // Along one side the window covers the area it lies on from edge to edge.
    const auto fills = [&](bool widthwise) {
        return std::any_of(room.workAreas.begin(), room.workAreas.end(), [&](const juce::Rectangle<int>& area) {
            const auto along = widthwise ? horizontal(area) : vertical(area);
            const auto across = widthwise ? vertical(area) : horizontal(area);
            const auto outerAlong = widthwise ? outerX : outerY;
            const auto outerAcross = widthwise ? outerY : outerX;
            return along.size > 0 && contains(outerAlong, along) && overlap(outerAcross, across) > 0;
        });
    };
    const auto atMaximum = [&](bool widthwise) {
        if (!room.limits)
            return false;
        const auto maximum = widthwise ? room.limits->maximumWidth : room.limits->maximumHeight;
        return maximum > 0 && (widthwise ? after.getWidth() : after.getHeight()) >= maximum;
    };
    const auto asLargeAsMaximised = [&](bool widthwise) { return fills(widthwise) || atMaximum(widthwise); };
    return (!grewWider || asLargeAsMaximised(true)) && (!grewTaller || asLargeAsMaximised(false));
}

void RestoredPlace::update(juce::Rectangle<int> bounds, bool isNowMaximised, const MaximiseRoom& room)
{
    // Said to be maximised now: a last change that grew the window as a
    // maximise does was the maximise's own, told before the state.
    if (becomesMaximised(isNowMaximised) && !previous.isEmpty() && grewAsAMaximise(previous, restored, room))
        restored = previous;
    maximised = isNowMaximised;
    if (!maximised && bounds != restored)
    {
        previous = restored;
        restored = bounds;
    }
}
} // namespace platform
