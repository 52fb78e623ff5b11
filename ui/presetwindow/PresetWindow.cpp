/*
 * The preset window's frame. Its destructor writes the restored place to four preferences, and its
 * close button only schedules the close.
 */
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
    // When the preferences are already gone, nothing is stored.
    if (PreferencesData::hasInstance())
    {
        auto& preferences = *PreferencesData::getInstance();
        const auto place = windowPlace.getRestoredPlace();
        preferences.setInt(presetWindowPositionXKey, place.getX());
        preferences.setInt(presetWindowPositionYKey, place.getY());
        preferences.setInt(presetWindowWidthKey, place.getWidth());
        preferences.setInt(presetWindowHeightKey, place.getHeight());
    }
    clearContentComponent();
}

void PresetWindow::closeButtonPressed()
{
    // The manager's async update deletes this window later, so the window is not destroyed while
    // its own button handler is still running.
    PresetWindowManager::getInstance()->triggerAsyncUpdate();
}
} // namespace x58316_ui
