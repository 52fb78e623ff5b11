#pragma once

namespace ui
{
// Where a drag over the program table points, from the table's layout.
// Positions are in the table's coordinates; the rows start below the header.
struct DropTargetGeometry
{
    int rowHeight;
    int headerHeight; // the top of the rows' viewport in the table
    int rowCount;
    int viewY;        // the rows' vertical scroll position
    int tableWidth;
    int tableHeight;

    // The gap between rows nearest to the pointer, 0 (above the first row) to
    // rowCount (below the last); -1 when the pointer is beside the table.
    int insertIndexAt(int x, int y) const;

    // The row under the pointer, or -1 when there is none (or the pointer is
    // beside the table). Less than a row above the first row still counts
    // as the first row.
    int hoveredRowAt(int x, int y) const;

    // The automatic scroll step per timer tick for a pointer at y, as a
    // fraction of the scroll range: negative over the header and the top
    // half row, positive over the bottom half row, growing with the
    // distance into those bands.
    double autoScrollSpeed(int y) const;
};

// The rows' next scroll position after one automatic scroll step.
int autoScrolledViewY(int viewY, int contentHeight, int viewportHeight, double scrollSpeed);
} // namespace ui
