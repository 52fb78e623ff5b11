#include "platform/FrameworkX11Window.h"

#include "platform/BlockedWindowFocus.h"

#include <algorithm>
#include <vector>

namespace platform
{
namespace
{
std::function<unsigned long(unsigned long)>& redirection()
{
    static std::function<unsigned long(unsigned long)> whereTheKeysGo;
    return whereTheKeysGo;
}

// Takes the framework's place for setting the input focus.
void setInputFocus(::Display* display, ::Window window, int revertTo, ::Time time)
{
    const auto target = redirection() ? (::Window) redirection()(window) : window;
    if (target != 0)
        XSetInputFocus(display, target, revertTo, time);
}
// Takes the framework's place for restacking windows: its only use is to put
// the first window behind the second, while the server stacks the windows
// given top first.
void restackWindows(::Display* display, ::Window* windows, int count)
{
    std::vector<::Window> topFirst(windows, windows + std::max(0, count));
    std::reverse(topFirst.begin(), topFirst.end());
    XRestackWindows(display, topFirst.data(), (int) topFirst.size());
}
} // namespace

void redirectFocusOfBlockedWindows(std::function<unsigned long(unsigned long window)> whereTheKeysGo)
{
    redirection() = std::move(whereTheKeysGo);
    // Set again each time: the framework may have loaded its calls anew.
    if (frameworkDisplay() != nullptr)
        juce::X11Symbols::getInstance()->xSetInputFocus = &setInputFocus;
}

void putWindowsBehindAsTheFrameworkMeans()
{
    if (frameworkDisplay() != nullptr)
        juce::X11Symbols::getInstance()->xRestackWindows = &restackWindows;
}
} // namespace platform
