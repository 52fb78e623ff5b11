/*
 * Opens a second X connection that selects focus-change events on one watched window. When asked,
 * it polls the input focus until the focus reaches a target window, then scans the events queued
 * by then for a FocusIn that was not caused by the pointer.
 */
#include "support/FocusArrivals.h"

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <thread>

namespace testsupport
{
struct FocusArrivals::Connection
{
    ::Display* display = nullptr;
    ::Window watched = 0;
};

FocusArrivals::FocusArrivals(unsigned long window) : connection(std::make_unique<Connection>())
{
    connection->display = XOpenDisplay(nullptr);
    connection->watched = (::Window) window;
    if (connection->display == nullptr)
        return;
    // The sync makes sure the selection is in force at the server before the constructor returns,
    // so no later focus change is missed.
    XSelectInput(connection->display, connection->watched, FocusChangeMask);
    XSync(connection->display, False);
}

FocusArrivals::~FocusArrivals()
{
    if (connection->display != nullptr)
        XCloseDisplay(connection->display);
}

bool FocusArrivals::isConnected() const noexcept
{
    return connection->display != nullptr;
}

std::optional<bool> FocusArrivals::hadTheFocusBeforeItWentTo(unsigned long window, int timeoutMs)
{
    auto* display = connection->display;
    if (display == nullptr)
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        ::Window focused = 0;
        int revertTo = 0;
        XGetInputFocus(display, &focused, &revertTo);
        if (focused == (::Window) window)
            break;
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    bool given = false;
    // XCheckWindowEvent takes matching events without blocking; pointer details and
    // NotifyDetailNone are skipped.
    for (XEvent event {}; XCheckWindowEvent(display, connection->watched, FocusChangeMask, &event);)
        if (event.type == FocusIn && event.xfocus.detail != NotifyPointer && event.xfocus.detail != NotifyPointerRoot
            && event.xfocus.detail != NotifyDetailNone)
            given = true;
    return given;
}
} // namespace testsupport
