/*
 * Turns the stored geometry of the preset window into a placement. fromStored limits the sizes and
 * positions, chooses between centred and positioned, and reports whether any number changed.
 * fromPreferences reads the four numbers, passes them through fromStored with this desktop's work
 * areas, and writes any limited numbers back.
 */
#include "ui/presetwindow/PresetWindowPlacement.h"

#include "platform/WindowPlace.h"
#include "preferences/PreferencesData.h"
#include "ui/WindowPlacement.h"

namespace x58316_ui
{
PresetWindowPlacement PresetWindowPlacement::fromStored(int x, int y, int width, int height,
                                                        const juce::Array<juce::Rectangle<int>>& displayAreas)
{
    const auto largest = ui::largestDisplaySize(displayAreas);
    // For example, a width of 50 becomes 100, and a width of 9000 becomes 1920 when the widest
    // display is 1920. jmax keeps the upper bound at least minimumSize when every display is
    // smaller.
    const int shownWidth = juce::jlimit(minimumSize, juce::jmax(minimumSize, largest.x), width);
    const int shownHeight = juce::jlimit(minimumSize, juce::jmax(minimumSize, largest.y), height);
    const int shownX = ui::limitStoredPosition(x);
    const int shownY = ui::limitStoredPosition(y);
    // Any changed number is flagged, so the caller can rewrite the preferences file.
    const bool limited = shownWidth != width || shownHeight != height || shownX != x || shownY != y;
    // A negative x or y means no stored position, so the window is centred with the limited size.
    if (shownX >= 0 && shownY >= 0)
        return { false, platform::keepOnDisplay({ shownX, shownY, shownWidth, shownHeight }, displayAreas), limited };
    return { true, { 0, 0, shownWidth, shownHeight }, limited };
}

PresetWindowPlacement PresetWindowPlacement::fromPreferences(int contentWidth, int contentHeight)
{
    using namespace x58316_preferences;
    auto& preferences = *PreferencesData::getInstance();
    // A missing position reads as -1, which gives the centred case on the first run.
    const int x = preferences.getInt(presetWindowPositionXKey, -1);
    const int y = preferences.getInt(presetWindowPositionYKey, -1);
    const int width = preferences.getInt(presetWindowWidthKey, contentWidth);
    const int height = preferences.getInt(presetWindowHeightKey, contentHeight);
    const auto placement = fromStored(x, y, width, height, platform::workAreas());

    // A file edited by hand holds the numbers used from now on.
    if (placement.storedNumbersLimited)
    {
        // A centred placement writes no position; the stored negative numbers stay and still mean
        // centred.
        if (!placement.centred)
        {
            preferences.setInt(presetWindowPositionXKey, placement.bounds.getX());
            preferences.setInt(presetWindowPositionYKey, placement.bounds.getY());
        }
        preferences.setInt(presetWindowWidthKey, placement.bounds.getWidth());
        preferences.setInt(presetWindowHeightKey, placement.bounds.getHeight());
        preferences.save();
    }
    return placement;
}
} // namespace x58316_ui
