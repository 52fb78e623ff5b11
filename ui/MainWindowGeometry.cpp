/*
 * Turns the stored window numbers into a placement. The height is clamped and the positions are
 * limited; when both positions are present, the window is moved onto a display.
 */
#include "ui/MainWindowGeometry.h"

#include "platform/WindowPlaceModel.h"
#include "ui/WindowPlacement.h"

namespace x58316_ui
{
MainWindowPlacement placeMainWindow(int storedX, int storedY, int storedHeight,
                                    const juce::Array<juce::Rectangle<int>>& displayAreas)
{
    MainWindowPlacement placement;
    placement.height = juce::jlimit(mainWindowMinimumHeight, mainWindowMaximumHeight, storedHeight);
    const int x = ui::limitStoredPosition(storedX);
    const int y = ui::limitStoredPosition(storedY);
    // Any change made while limiting sets the flag; for example, a stored height of 2000 becomes
    // 1400.
    placement.storedNumbersLimited = placement.height != storedHeight || x != storedX || y != storedY;
    // A negative limited position leaves bounds empty, so the caller centres the window at the
    // clamped height.
    if (x < 0 || y < 0)
        return placement;

    placement.bounds = platform::keepOnDisplay({ x, y, mainWindowWidth, placement.height }, displayAreas);
    return placement;
}
} // namespace x58316_ui
