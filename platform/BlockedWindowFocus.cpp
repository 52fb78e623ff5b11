#include "platform/FrameworkX11Window.h"

#include "platform/BlockedWindowFocus.h"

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
} // namespace

void redirectFocusOfBlockedWindows(std::function<unsigned long(unsigned long window)> whereTheKeysGo)
{
    redirection() = std::move(whereTheKeysGo);
    // Set again each time: the framework may have loaded its calls anew.
    if (frameworkDisplay() != nullptr)
        juce::X11Symbols::getInstance()->xSetInputFocus = &setInputFocus;
}
} // namespace platform
