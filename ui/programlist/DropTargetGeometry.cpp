/*
 * Maps pointer positions over the program table to rows, insertion gaps and scroll steps, using
 * only the layout numbers held in DropTargetGeometry. autoScrolledViewY applies one step to the
 * scroll position.
 */
#include "ui/programlist/DropTargetGeometry.h"

#include <juce_core/juce_core.h>

namespace ui
{
namespace
{
constexpr double scrollSpeedDivisor = 3600.0;
}

int DropTargetGeometry::insertIndexAt(int x, int y) const
{
    if (x < 0 || x >= tableWidth || rowHeight <= 0)
        return -1;
    // Adding half a row rounds to the nearest gap. With rows of 20, header 28 and no scroll, y 40
    // gives (40 + 10 - 28) / 20 = 1.
    return juce::jlimit(0, rowCount, (y + viewY + rowHeight / 2 - headerHeight) / rowHeight);
}

int DropTargetGeometry::hoveredRowAt(int x, int y) const
{
    if (x < 0 || x >= tableWidth || rowHeight <= 0)
        return -1;
    const int row = (y + viewY - headerHeight) / rowHeight;
    return row < 0 || row >= rowCount ? -1 : row;
}

double DropTargetGeometry::autoScrollSpeed(int y) const
{
    const int half = rowHeight / 2;
    auto squared = [](double d) { return d * d; };

    if (y < headerHeight)
        return -squared(half) / scrollSpeedDivisor;
    if (y < headerHeight + half)
        return -squared(headerHeight + half - y) / scrollSpeedDivisor;
    if (y <= tableHeight - half)
        return 0.0;
    // With table height 400 and rows of 20, y 395 gives (395 - 390 + 1)^2 / 3600 = 0.01 of the
    // range per tick.
    return squared(y - (tableHeight - half) + 1) / scrollSpeedDivisor;
}

int autoScrolledViewY(int viewY, int contentHeight, int viewportHeight, double scrollSpeed)
{
    const int range = contentHeight - viewportHeight;
    const double position = range > 0 ? (double) viewY / range : 0.0;
    const int newY = juce::roundToInt((position + scrollSpeed) * range);
    // A result under 1 snaps to 0, so scrolling up ends exactly at the top.
    return newY < 1 ? 0 : newY;
}
} // namespace ui
