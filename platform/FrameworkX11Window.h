#pragma once

// The X headers and the framework's X11 declarations. Files that speak to the
// X server through the framework's connection include this header before any
// other header of the framework.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace platform
{
// The framework's connection to the X server; null before the framework has
// opened one, or when it could not.
inline ::Display* frameworkDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

// A component's native window as the X server knows it, on the framework's
// connection.
struct FrameworkX11Window
{
    ::Display* display = nullptr;
    ::Window window = 0;
};

// None without a connection, without a peer, or before the peer has made its
// window.
inline std::optional<FrameworkX11Window> frameworkX11WindowOf(const juce::ComponentPeer* peer)
{
    auto* display = frameworkDisplay();
    if (display == nullptr || peer == nullptr)
        return std::nullopt;
    const auto window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    if (window == 0)
        return std::nullopt;
    return FrameworkX11Window { display, window };
}
} // namespace platform
