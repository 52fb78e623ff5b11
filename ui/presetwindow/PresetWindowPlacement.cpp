#include "ui/presetwindow/PresetWindowPlacement.h"

#include "preferences/PreferencesData.h"
#include "ui/WindowPlacement.h"

namespace x58316_ui
{
PresetWindowPlacement PresetWindowPlacement::fromStored(int x, int y, int width, int height,
                                                        const juce::Array<juce::Rectangle<int>>& displayAreas)
{
    const int shownWidth = juce::jmax(width, minimumSize);
    const int shownHeight = juce::jmax(height, minimumSize);
    if (x >= 0 && y >= 0)
        return { false, ui::keepOnDisplay({ x, y, shownWidth, shownHeight }, displayAreas) };
    return { true, { 0, 0, shownWidth, shownHeight } };
}

PresetWindowPlacement PresetWindowPlacement::fromPreferences(int contentWidth, int contentHeight)
{
    using namespace x58316_preferences;
    const auto& preferences = *PreferencesData::getInstance();
    const int x = preferences.getInt(presetWindowPositionXKey, -1);
    const int y = preferences.getInt(presetWindowPositionYKey, -1);
    const int width = preferences.getInt(presetWindowWidthKey, contentWidth);
    const int height = preferences.getInt(presetWindowHeightKey, contentHeight);
    return fromStored(x, y, width, height, ui::getDisplayAreas());
}
} // namespace x58316_ui
