#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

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

// Places a window with the native title bar so that its content area lands
// where it was asked to, also under a window manager. The framework positions
// such a window by its content area, but when the window is first shown the
// window manager puts the frame at the position the framework gave for the
// content, so the content lands lower and further right by the frame, on
// every start. When that is seen the window is placed once more at the asked
// bounds. Its size limits are given with the frame counted in (and again when
// the frame changes), as the framework hands the window manager the limits
// less the frame, so the content gets exactly the sizes asked for. Without a
// window manager there is no frame and nothing is done again.
class NativeFramePlacement : private juce::Timer
{
public:
    explicit NativeFramePlacement(juce::ResizableWindow& window);
    ~NativeFramePlacement() override;

    // Sets the content's size limits now and again whenever the frame changes.
    void setContentSizeLimits(const ContentSizeLimits& limits);

    // Places the content area at bounds now, and again if the window manager
    // puts the frame there when it first shows the window.
    void place(juce::Rectangle<int> bounds);

    // The window calls this from moved() and resized(), so the placement is
    // mended as soon as the window manager has framed the window.
    void windowMovedOrResized();

private:
    void timerCallback() override;
    void followFrame();

    juce::ResizableWindow& window;
    std::optional<ContentSizeLimits> contentLimits;
    std::optional<juce::Rectangle<int>> askedBounds;
    juce::BorderSize<int> appliedFrame;
    int remainingChecks = 0;
    bool applying = false;
};
} // namespace ui
