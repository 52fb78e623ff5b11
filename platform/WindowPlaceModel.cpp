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

std::optional<juce::Rectangle<int>> moveOnceFramed(juce::Rectangle<int> wanted, juce::Rectangle<int> asked,
                                                   juce::Rectangle<int> shown, const juce::BorderSize<int>& frame,
                                                   const juce::Array<juce::Rectangle<int>>& workAreas)
{
    if (shown.getPosition() != asked.getPosition() || workAreas.isEmpty())
        return std::nullopt;
    const auto fitted = fitWithFrame(wanted, frame, workAreas);
    if (fitted == shown)
        return std::nullopt;
    return fitted;
}

bool changedAsAMaximise(juce::Rectangle<int> before, juce::Rectangle<int> after, const MaximiseRoom& room)
{
    const bool changedWidthwise = before.getX() != after.getX() || before.getWidth() != after.getWidth();
    const bool changedHeightwise = before.getY() != after.getY() || before.getHeight() != after.getHeight();
    if (!changedWidthwise && !changedHeightwise)
        return false;
    const auto sides = saneFrame(room.frame);
    const auto content = [&](bool widthwise) { return widthwise ? horizontal(after) : vertical(after); };
    const auto outer = [&](bool widthwise) {
        const auto span = content(widthwise);
        const juce::int64 leading = widthwise ? sides.getLeft() : sides.getTop();
        const juce::int64 trailing = widthwise ? sides.getRight() : sides.getBottom();
        return Span { span.start - leading, span.size + leading + trailing };
    };
    // Of the areas the window lies across (along the other side).
    const auto anyAreaAcross = [&](bool widthwise, auto&& test) {
        return std::any_of(room.workAreas.begin(), room.workAreas.end(), [&](const juce::Rectangle<int>& area) {
            const auto along = widthwise ? horizontal(area) : vertical(area);
            const auto across = widthwise ? vertical(area) : horizontal(area);
            return along.size > 0 && overlap(outer(!widthwise), across) > 0 && test(along);
        });
    };
    // Along one side the window covers an area from edge to edge.
    const auto fills = [&](bool widthwise) {
        return anyAreaAcross(widthwise, [&](Span along) { return contains(outer(widthwise), along); });
    };
    // The frame at an area's first edge, the content inside the area.
    const auto startsAtTheEdge = [&](bool widthwise) {
        return anyAreaAcross(widthwise, [&](Span along) {
            return outer(widthwise).start <= along.start && content(widthwise).start >= along.start;
        });
    };
    const auto atMaximum = [&](bool widthwise) {
        if (!room.limits)
            return false;
        const auto maximum = widthwise ? room.limits->maximumWidth : room.limits->maximumHeight;
        return maximum > 0 && content(widthwise).size >= maximum;
    };
    const auto sameSize = [&](bool widthwise) {
        return (widthwise ? before.getWidth() : before.getHeight()) == (widthwise ? after.getWidth() : after.getHeight());
    };
    const auto asAMaximiseLeavesIt = [&](bool widthwise) {
        return fills(widthwise) || (startsAtTheEdge(widthwise) && (sameSize(widthwise) || atMaximum(widthwise)));
    };
    return (!changedWidthwise || asAMaximiseLeavesIt(true)) && (!changedHeightwise || asAMaximiseLeavesIt(false));
}

void RestoredPlace::update(juce::Rectangle<int> bounds, bool isNowMaximised, Moment heardAt, const MaximiseRoom& room)
{
    // Said to be maximised now: the changes just before that left the
    // window as a maximise does were the maximise's own, told before the
    // state.
    if (becomesMaximised(isNowMaximised))
    {
        while (!recentChanges.empty())
        {
            const auto& last = recentChanges.back();
            if (heardAt - last.heardAt > maximiseStepsHeardWithin || !changedAsAMaximise(last.before, restored, room))
                break;
            restored = last.before;
            recentChanges.pop_back();
        }
        recentChanges.clear();
    }
    maximised = isNowMaximised;
    if (maximised || bounds == restored)
        return;
    // The first place is no change.
    if (!restored.isEmpty())
    {
        const auto heardLongBefore = [heardAt](const Change& change) {
            return heardAt - change.heardAt > maximiseStepsHeardWithin;
        };
        recentChanges.erase(std::remove_if(recentChanges.begin(), recentChanges.end(), heardLongBefore),
                            recentChanges.end());
        // A window manager tells a maximise in a few steps; a drag many more.
        constexpr size_t mostKept = 16;
        if (recentChanges.size() >= mostKept)
            recentChanges.erase(recentChanges.begin());
        recentChanges.push_back({ restored, heardAt });
    }
    restored = bounds;
}
} // namespace platform
