#pragma once

#include <X11/Xlib.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace testsupport
{
// Where the display server shows a window's content, asked on a connection of
// the test's own (not the framework's, whose idea of the place is what tests
// compare against this): the content's top left on the screen and its size,
// in the server's pixels; nothing when the window is gone or unmapped.
class ServerWindowPlace
{
public:
    ServerWindowPlace() : display(XOpenDisplay(nullptr)) {}
    ~ServerWindowPlace()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }
    ServerWindowPlace(const ServerWindowPlace&) = delete;
    ServerWindowPlace& operator=(const ServerWindowPlace&) = delete;

    bool isConnected() const noexcept { return display != nullptr; }

    std::optional<juce::Rectangle<int>> contentOf(unsigned long window) const
    {
        if (display == nullptr)
            return std::nullopt;
        const auto previous = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
        XWindowAttributes attributes {};
        int x = 0;
        int y = 0;
        ::Window child = 0;
        const bool known = XGetWindowAttributes(display, (::Window) window, &attributes) != 0
                           && attributes.map_state == IsViewable
                           && XTranslateCoordinates(display, (::Window) window, DefaultRootWindow(display), 0, 0, &x,
                                                    &y, &child)
                                  != 0;
        XSync(display, False);
        XSetErrorHandler(previous);
        if (!known)
            return std::nullopt;
        return juce::Rectangle<int>(x, y, attributes.width, attributes.height);
    }

private:
    ::Display* display = nullptr;
};
} // namespace testsupport
