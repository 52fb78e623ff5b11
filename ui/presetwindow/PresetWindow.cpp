#include "ui/presetwindow/PresetWindow.h"

#include "preferences/PreferencesData.h"
#include "ui/presetwindow/PresetWindowManager.h"

namespace x58316_ui
{
PresetWindow::PresetWindow(const juce::String& title)
    : juce::DocumentWindow(title, juce::Colour(0xffffffff), juce::DocumentWindow::closeButton, false)
{
}

PresetWindow::~PresetWindow()
{
    using namespace x58316_preferences;
    if (PreferencesData::hasInstance())
    {
        auto& preferences = *PreferencesData::getInstance();
        preferences.setInt(presetWindowPositionXKey, lastBounds.getX());
        preferences.setInt(presetWindowPositionYKey, lastBounds.getY());
        preferences.setInt(presetWindowWidthKey, lastBounds.getWidth());
        preferences.setInt(presetWindowHeightKey, lastBounds.getHeight());
    }
    clearContentComponent();
}

void PresetWindow::resized()
{
    juce::DocumentWindow::resized();
    lastBounds = getBounds();
    framePlacement.windowMovedOrResized();
}

void PresetWindow::moved()
{
    juce::DocumentWindow::moved();
    lastBounds = getBounds();
    framePlacement.windowMovedOrResized();
}

void PresetWindow::closeButtonPressed()
{
    PresetWindowManager::getInstance()->triggerAsyncUpdate();
}
} // namespace x58316_ui
