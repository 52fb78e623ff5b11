#include "platform/FrameworkX11Window.h"

#include "platform/ContentGravity.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace platform
{
namespace
{
struct ContentPlacedWindow
{
    const juce::ComponentPeer* peer = nullptr;
    ::Window window = 0;
    // Until the window manager has taken the window, and whether the
    // framework moved it in that time.
    bool placePending = true;
    bool movedWhilePending = false;
    // The content's place, in pixels, as the program asked for it last.
    juce::Rectangle<int> askedPlace;
    // The hints last written, so that the same are not written again: a
    // window manager handles each write as a change (the framework writes the
    // same hints whenever it hears that the window moved).
    std::optional<XSizeHints> written;
};

bool sameHints(const XSizeHints& first, const XSizeHints& second)
{
    return first.flags == second.flags && first.x == second.x && first.y == second.y && first.width == second.width
           && first.height == second.height && first.min_width == second.min_width
           && first.min_height == second.min_height && first.max_width == second.max_width
           && first.max_height == second.max_height && first.win_gravity == second.win_gravity;
}

std::vector<ContentPlacedWindow>& contentPlacedWindows()
{
    static std::vector<ContentPlacedWindow> windows;
    return windows;
}

bool isCurrent(const ContentPlacedWindow& placed)
{
    // A peer deleted since may have left its address to a new one, whose
    // window differs.
    return juce::ComponentPeer::isValidPeer(placed.peer)
           && (::Window) (juce::pointer_sized_uint) placed.peer->getNativeHandle() == placed.window;
}

ContentPlacedWindow* findContentPlaced(::Window window)
{
    auto& windows = contentPlacedWindows();
    const auto found = std::find_if(windows.begin(), windows.end(), [window](const ContentPlacedWindow& placed) {
        return placed.window == window && isCurrent(placed);
    });
    return found != windows.end() ? &*found : nullptr;
}

// The frame the framework counts out of the window's moves, in pixels.
juce::BorderSize<int> countedFrame(const juce::ComponentPeer& peer)
{
    const auto frame = peer.getFrameSizeIfPresent();
    return frame ? frame->multipliedBy(peer.getPlatformScaleFactor()) : juce::BorderSize<int>();
}

// Takes the framework's place for writing size hints.
void writeSizeHints(::Display* display, ::Window window, XSizeHints* hints)
{
    auto* placed = findContentPlaced(window);
    if (placed == nullptr || hints == nullptr)
    {
        XSetWMNormalHints(display, window, hints);
        return;
    }
    // The framework hands over the content's place with each move it asks
    // for.
    if ((hints->flags & USPosition) != 0)
        placed->askedPlace = { hints->x, hints->y, hints->width, hints->height };
    XSizeHints written = *hints;
    written.flags |= PWinGravity;
    written.win_gravity = StaticGravity;
    // The place the program asked for last is always in: hints that drop it
    // after the map are a change a window manager handles. Not the
    // framework's idea of the place, which follows what it hears from the
    // server, and may be a place the window had only for a moment while the
    // window manager framed it.
    const auto place = placed->askedPlace;
    written.flags |= USPosition | PPosition | USSize | PSize;
    written.x = place.getX();
    written.y = place.getY();
    written.width = place.getWidth();
    written.height = place.getHeight();
    if (placed->written && sameHints(*placed->written, written))
        return;
    placed->written = written;
    XSetWMNormalHints(display, window, &written);
}

// Takes the framework's place for moving windows.
void moveAndResize(::Display* display, ::Window window, int x, int y, unsigned int width, unsigned int height)
{
    if (auto* placed = findContentPlaced(window))
    {
        placed->movedWhilePending = placed->movedWhilePending || placed->placePending;
        const auto frame = countedFrame(*placed->peer);
        x += frame.getLeft();
        y += frame.getTop();
    }
    XMoveResizeWindow(display, window, x, y, width, height);
}
} // namespace

void placeByContent(const juce::ComponentPeer& peer)
{
    const auto native = frameworkX11WindowOf(&peer);
    if (!native)
        return;
    // The framework's calls go through these from now on (they are set again
    // if the framework loaded its calls anew).
    auto* calls = juce::X11Symbols::getInstance();
    calls->xSetWMNormalHints = &writeSizeHints;
    calls->xMoveResizeWindow = &moveAndResize;
    auto& windows = contentPlacedWindows();
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [&peer](const ContentPlacedWindow& placed) {
                                     return placed.peer == &peer || !isCurrent(placed);
                                 }),
                  windows.end());
    ContentPlacedWindow placed;
    placed.peer = &peer;
    placed.window = native->window;
    placed.askedPlace = juce::Desktop::getInstance().getDisplays().logicalToPhysical(peer.getBounds());
    windows.push_back(placed);
}

bool contentPlaceTaken(const juce::ComponentPeer& peer)
{
    bool moved = false;
    for (auto& placed : contentPlacedWindows())
        if (placed.peer == &peer)
        {
            moved = moved || placed.movedWhilePending;
            placed.placePending = false;
        }
    return moved;
}
} // namespace platform
