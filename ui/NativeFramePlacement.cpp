#include "ui/NativeFramePlacement.h"

namespace ui
{
namespace
{
// How often and how long the frame's extents are looked for after a window
// was placed: a window manager frames a new window within a few frames.
constexpr int checkIntervalMilliseconds = 20;
constexpr int numberOfChecks = 150;
} // namespace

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
    askedBounds = bounds;
    window.setBounds(bounds);
    remainingChecks = numberOfChecks;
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
    if (!askedBounds)
        stopTimer();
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

    // Setting the limits and the bounds calls back into moved() and resized().
    const juce::ScopedValueSetter<bool> guard(applying, true);
    if (appliedFrame != frame)
    {
        appliedFrame = frame;
        if (contentLimits)
            setContentSizeLimits(*contentLimits);
    }

    // The framework reads the extents again while they are all zero, as a
    // window manager may announce them before it has decorated the window.
    if (!askedBounds || (frame.getLeftAndRight() == 0 && frame.getTopAndBottom() == 0))
        return;
    // The window manager put the frame where the content was asked to be:
    // the content lies lower and further right by exactly the frame.
    if (window.getPosition() == askedBounds->getPosition().translated(frame.getLeft(), frame.getTop()))
        window.setBounds(*std::exchange(askedBounds, std::nullopt));
    else
        askedBounds = window.getBounds(); // placed again before it was shown
}
} // namespace ui
