#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/MessageLoop.h"

namespace testsupport
{
// A mouse event as the window system delivers it to the window that holds
// the component, at a position in the component's coordinates. Nothing
// moves the pointer of the X server.
inline void mouseAt(juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods)
{
    juce::ModifierKeys::currentModifiers = mods.withoutMouseButtons();
    auto* peer = component.getPeer();
    ASSERT_NE(peer, nullptr);
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse,
                           peer->getComponent().getLocalPoint(&component, position), mods,
                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                           juce::Time::currentTimeMillis());
    pumpMessages(20);
}

// Presses the left button at from, moves in steps to to and releases there.
inline void dragWithTheMouse(juce::Component& component, juce::Point<float> from, juce::Point<float> to,
                             juce::ModifierKeys extra = {})
{
    const juce::ModifierKeys pressed(juce::ModifierKeys::leftButtonModifier | extra.getRawFlags());
    mouseAt(component, from, extra);
    mouseAt(component, from, pressed);
    for (int step = 1; step <= 8; ++step)
        mouseAt(component, from + (to - from) * ((float) step / 8.0f), pressed);
    mouseAt(component, to, extra);
    mouseAt(component, to, extra);
    pumpMessages(100);
}
} // namespace testsupport
