#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>

namespace testsupport
{
// The process that made a window, as its _NET_WM_PID property (given as
// pidProperty) says; nothing when the window does not say.
inline std::optional<long> processOfWindow(::Display* display, ::Window window, ::Atom pidProperty)
{
    ::Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::optional<long> process;
    // Items of format 32 come as longs.
    if (XGetWindowProperty(display, window, pidProperty, 0, 1, False, XA_CARDINAL, &type, &format, &count, &remaining,
                           &data)
            == Success
        && data != nullptr && type == XA_CARDINAL && format == 32 && count == 1)
        process = *reinterpret_cast<const long*>(data);
    if (data != nullptr)
        XFree(data);
    return process;
}
} // namespace testsupport
