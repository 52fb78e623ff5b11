#include "ui/NativeFramePlacement.h"

namespace ui
{
namespace
{
// How often and how many times the window is looked at after it was placed:
// a window manager frames a new window within a few frames. The checks are
// counted, not timed, so a busy machine that delays them lengthens the wait.
constexpr int checkIntervalMilliseconds = 20;
constexpr int numberOfChecks = 150;
// A window manager that keeps the window elsewhere however often it is asked
// (one that tiles its windows, say) is left to have its way.
constexpr int numberOfPlacements = 8;
} // namespace

FramePlacementStep nextFramePlacementStep(juce::Rectangle<int> asked, juce::Rectangle<int> known,
                                          const std::optional<platform::FramedWindowState>& server)
{
    if (!server || !server->framed)
        return FramePlacementStep::wait;
    if (server->contentPosition == asked.getPosition() && known.withZeroOrigin() == asked.withZeroOrigin())
        return FramePlacementStep::done;
    // Bounds the framework holds already are not asked for again (the request
    // is on its way); bounds it heard of from the server since are.
    return known == asked ? FramePlacementStep::wait : FramePlacementStep::placeAgain;
}

ContentSizeLimits includingFrame(const ContentSizeLimits& content, const juce::BorderSize<int>& frame)
{
    const int width = frame.getLeftAndRight();
    const int height = frame.getTopAndBottom();
    return { content.minimumWidth + width, content.minimumHeight + height, content.maximumWidth + width,
             content.maximumHeight + height };
}

NativeFramePlacement::NativeFramePlacement(juce::ResizableWindow& windowToPlace) : window(windowToPlace)
{
}

NativeFramePlacement::~NativeFramePlacement()
{
    stopTimer();
}

void NativeFramePlacement::setContentSizeLimits(const ContentSizeLimits& limits)
{
    contentLimits = limits;
    const auto windowLimits = includingFrame(limits, appliedFrame);
    window.setResizeLimits(windowLimits.minimumWidth, windowLimits.minimumHeight, windowLimits.maximumWidth,
                           windowLimits.maximumHeight);
}

void NativeFramePlacement::place(juce::Rectangle<int> bounds)
{
    startPlacing(bounds);
    if (const auto* peer = window.getPeer())
        placedWindow = peer->getNativeHandle();
    window.setBounds(bounds);
}

void NativeFramePlacement::show(const juce::Image& icon)
{
    showing.show(icon);
    if (const auto* peer = window.getPeer())
        placedWindow = peer->getNativeHandle();
    // The frame is counted into the limits once the window manager has
    // framed the window, which need not move it (nor tell the framework).
    if (!isTimerRunning())
    {
        remainingChecks = numberOfChecks;
        startTimer(checkIntervalMilliseconds);
    }
}

void NativeFramePlacement::startPlacing(juce::Rectangle<int> bounds)
{
    askedBounds = bounds;
    remainingChecks = numberOfChecks;
    placementsLeft = numberOfPlacements;
    startTimer(checkIntervalMilliseconds);
}

void NativeFramePlacement::windowMovedOrResized()
{
    if (!applying)
        followFrame();
}

void NativeFramePlacement::timerCallback()
{
    followFrame();
    if (--remainingChecks <= 0)
        askedBounds.reset();
    // Followed until the frame is known and counted in, or the checks are
    // used up (without a window manager there is never a frame).
    const auto* peer = window.getPeer();
    const bool frameCountedIn = peer != nullptr && peer->getFrameSizeIfPresent() && appliedFrame == currentFrame();
    if (!askedBounds && (remainingChecks <= 0 || frameCountedIn))
        stopTimer();
}

juce::BorderSize<int> NativeFramePlacement::currentFrame() const
{
    const auto* peer = window.getPeer();
    if (peer == nullptr)
        return {};
    const auto known = peer->getFrameSizeIfPresent();
    return known ? *known : juce::BorderSize<int>();
}

void NativeFramePlacement::followFrame()
{
    const auto* peer = window.getPeer();
    if (peer == nullptr || !window.isUsingNativeTitleBar())
        return;
    // The frame of the window as it is now: a window made again (as the
    // framework does when the style changes) has none until the window
    // manager frames it anew, and the framework then hands the window
    // manager the limits unchanged.
    const auto knownFrame = peer->getFrameSizeIfPresent();
    const auto frame = knownFrame ? *knownFrame : juce::BorderSize<int>();

    // Nothing is moved before the window manager has taken the window and
    // moves count as the frame's.
    if (showing.isWaitingForWindowManager())
        showing.checkTaken();
    if (showing.isWaitingForWindowManager())
        return;
    const auto server = platform::queryFramedWindowState(*peer);

    // Setting the limits and the bounds calls back into moved() and resized().
    const juce::ScopedValueSetter<bool> guard(applying, true);
    if (appliedFrame != frame)
    {
        // Applying the limits sets the window's bounds as the framework knows
        // them; while the window manager frames the window, the framework may
        // have read a place the window had only for a moment, and is told
        // the real one soon: the limits wait for that.
        if (server && server->framed && server->contentPosition != window.getScreenPosition())
        {
            if (!isTimerRunning())
            {
                remainingChecks = numberOfChecks;
                startTimer(checkIntervalMilliseconds);
            }
            return;
        }
        appliedFrame = frame;
        if (contentLimits)
            setContentSizeLimits(*contentLimits);
    }

    // A window made again is a new window to the window manager, which places
    // it anew: it is to stay where the window it replaces was.
    if (placedWindow != nullptr && peer->getNativeHandle() != placedWindow)
    {
        placedWindow = peer->getNativeHandle();
        startPlacing(askedBounds.value_or(window.getBounds()));
    }

    if (!askedBounds)
        return;
    // Placed again only once the frame's extents are known, as the framework
    // counts them out of the position it hands the window manager.
    const auto step = nextFramePlacementStep(*askedBounds, window.getBounds(), server);
    if (step == FramePlacementStep::done || (step == FramePlacementStep::placeAgain && placementsLeft <= 0))
        askedBounds.reset();
    else if (step == FramePlacementStep::placeAgain && knownFrame)
    {
        --placementsLeft;
        window.setBounds(*askedBounds);
    }
}
} // namespace ui
