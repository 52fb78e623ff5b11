/*
 * Picks the marker one row shows during a drag: a copy tints the hovered row, and a move draws a
 * bar at the insertion gap.
 */
#include "ui/programlist/DropMarker.h"

namespace ui
{
DropMarker dropMarkerForRow(int row, int rowCount, bool dragActive, bool copying, int insertIndex, int hoveredRow)
{
    if (!dragActive)
        return DropMarker::none;
    if (copying)
        return row == hoveredRow ? DropMarker::copyTarget : DropMarker::none;
    if (insertIndex < 0)
        return DropMarker::none;
    if (insertIndex < rowCount)
        return row == insertIndex ? DropMarker::insertBarTop : DropMarker::none;
    // An index at or past the row count (5 for 5 rows) means after the last row, so the bar goes
    // under row rowCount - 1.
    return row == rowCount - 1 ? DropMarker::insertBarBottom : DropMarker::none;
}
} // namespace ui
