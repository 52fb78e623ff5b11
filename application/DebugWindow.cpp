/*
 * Builds the debug window around a DebugMainComponent that it owns, and leaves its destruction to
 * the manager.
 */
#include "application/DebugWindow.h"

#include "application/DebugMainComponent.h"
#include "application/DebugWindowManager.h"

namespace x58316_debug
{
DebugWindow::DebugWindow()
    : juce::DocumentWindow("Debug Window", juce::Colours::white, juce::DocumentWindow::closeButton, true)
{
    setContentOwned(new DebugMainComponent(), true);
    setUsingNativeTitleBar(false);
    setResizable(true, false);
    setVisible(true);
}

DebugWindow::~DebugWindow() = default;

void DebugWindow::closeButtonPressed()
{
    // Deleting the window here would destroy it inside its own callback; the manager's async
    // update resets it after this returns.
    DebugWindowManager::getInstance()->triggerAsyncUpdate();
}
} // namespace x58316_debug
