#include "ui/MainWindowGeometry.h"

#include "ui/WindowPlacement.h"

namespace x58316_ui
{
MainWindowPlacement placeMainWindow(int storedX, int storedY, int storedHeight,
                                    const juce::Array<juce::Rectangle<int>>& displayAreas)
{
    MainWindowPlacement placement;
    placement.height = juce::jlimit(mainWindowMinimumHeight, mainWindowMaximumHeight, storedHeight);
    if (storedX < 0 || storedY < 0)
        return placement;

    placement.bounds = ui::keepOnDisplay({ storedX, storedY, mainWindowWidth, placement.height }, displayAreas);
    return placement;
}
} // namespace x58316_ui
