#pragma once

namespace ui
{
// What the program table draws over a row while a drag is over it.
enum class DropMarker
{
    none,
    copyTarget,      // the whole row tinted: a copy lands here
    insertBarTop,    // a bar at the top of the row: a move lands before it
    insertBarBottom  // a bar at the bottom of the last row: a move lands after it
};

// copying: the drag copies (preset programs, or programs with Alt held)
// rather than moves.
DropMarker dropMarkerForRow(int row, int rowCount, bool dragActive, bool copying, int insertIndex, int hoveredRow);
} // namespace ui
