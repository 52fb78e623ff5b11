/*
 * Tests, without any components, the geometry and reorder arithmetic behind dropping rows onto the
 * program table. DropTargetGeometry maps a pointer in a scrolled table to an insertion gap, a
 * hovered row and an automatic scroll speed, and autoScrolledViewY turns that speed into a new
 * scroll position. DragInsertOrder, DragCopyTarget and DragCopyPreset compute what a move or a
 * copy does to a 100-row table. dropMarkerForRow picks the mark each row draws during a drag.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "ui/programlist/DropMarker.h"
#include "ui/programlist/DropOperations.h"
#include "ui/programlist/DropTargetGeometry.h"

using namespace ui;

namespace
{
// Row height 25 below a 28-pixel header, 100 rows, a table 500 x 400.
DropTargetGeometry tableScrolledTo(int viewY)
{
    // Rows start below the header, so a pointer at y lies over content position viewY + y - 28. At
    // viewY 500 the top row is 500 / 25 = 20.
    return { 25, 28, 100, viewY, 500, 400 };
}

std::vector<int> identity()
{
    // The untouched order of 100 rows, used to prove that a reorder neither lost nor doubled a
    // row.
    std::vector<int> order(100);
    std::iota(order.begin(), order.end(), 0);
    return order;
}
} // namespace

TEST(DropTargetGeometry, ScrollSpeedOverTheHeaderAndNearTheEdges)
{
    const auto geometry = tableScrolledTo(0);
    struct Case
    {
        int y;
        double speed;
    };
    // Between the header's edge at 28 and y 40, the speed is negative and fits the square of the
    // distance above 40, divided by 3600: y 30 gives -(10 x 10) / 3600. Over the header it stays
    // at -144 / 3600. Near the bottom it is positive: 4 / 3600 at 389 and 144 / 3600 at 399.
    const Case cases[] = {
        { 0, -144.0 / 3600 },  { 27, -144.0 / 3600 }, { 28, -144.0 / 3600 }, { 30, -100.0 / 3600 },
        { 39, -1.0 / 3600 },   { 40, 0.0 },           { 200, 0.0 },           { 388, 0.0 },
        { 389, 4.0 / 3600 },   { 399, 144.0 / 3600 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(geometry.autoScrollSpeed(c.y), c.speed) << "y " << c.y;
}

TEST(DropTargetGeometry, InsertionPositionAndRowUnderThePointer)
{
    struct Case
    {
        int viewY, x, y;
        int insertIndex, hoveredRow;
    };
    // y 41 is 13 pixels into row 0, past its middle at 12.5, so the gap is 1 while row 0 stays
    // hovered. At viewY 2128, y 399 reaches content 2499, the lower half of row 99, which gives
    // gap 100. An x outside 0 to 499 yields -1 for both.
    const Case cases[] = {
        { 0, 10, 28, 0, 0 },      // top of the first row
        { 0, 10, 40, 0, 0 },      // upper half of row 0
        { 0, 10, 41, 1, 0 },      // lower half of row 0: the gap after it
        { 0, 10, 53, 1, 1 },
        { 0, 10, 10, 0, 0 },      // over the header, less than a row above row 0
        { 0, 10, 2, 0, -1 },      // over the header, a row or more above row 0
        { 500, 10, 28, 20, 20 },  // scrolled by 20 rows
        { 2128, 10, 399, 100, 99 }, // scrolled to the end
        { 2500, 10, 400, 100, -1 }, // below the last row
        { 0, -1, 100, -1, -1 },   // beside the table
        { 0, 500, 100, -1, -1 },
    };
    for (const auto& c : cases)
    {
        const auto geometry = tableScrolledTo(c.viewY);
        EXPECT_EQ(geometry.insertIndexAt(c.x, c.y), c.insertIndex) << c.viewY << " " << c.x << "," << c.y;
        EXPECT_EQ(geometry.hoveredRowAt(c.x, c.y), c.hoveredRow) << c.viewY << " " << c.x << "," << c.y;
    }
}

TEST(DropTargetGeometry, AutomaticScrollStepsThroughTheRange)
{
    // 100 rows of 25 in a 372-pixel viewport: a range of 2128.
    EXPECT_EQ(autoScrolledViewY(0, 2500, 372, -0.04), 0);
    EXPECT_EQ(autoScrolledViewY(1000, 2500, 372, -0.04), 915);   // 1000 - 0.04 x 2128 = 914.88
    // A small speed moves by a fraction of the 2128 range: 4 / 3600 x 2128 is about 2.36, so 1000
    // becomes 1002.
    EXPECT_EQ(autoScrolledViewY(1000, 2500, 372, 4.0 / 3600), 1002);
    EXPECT_EQ(autoScrolledViewY(40, 2500, 372, -0.04), 0);       // below 1 snaps to the top
    EXPECT_EQ(autoScrolledViewY(0, 300, 372, 0.04), 0);          // nothing to scroll
}

TEST(DragInsertOrder, MovesTheDraggedBlockToTheInsertionPosition)
{
    struct Case
    {
        const char* what;
        std::vector<int> dragged;
        int insertIndex;
        std::vector<int> head; // the new order's first elements
        std::vector<int> landing;
    };
    // Dragged rows are taken out and put back before the row that was at insertIndex, so the
    // landing positions count only the dragged rows above the gap. Of rows 1, 5 and 9, only row 1
    // is above 3, so the block lands on 2 to 4.
    const Case cases[] = {
        { "rows 2 and 3 down to 6", { 2, 3 }, 6, { 0, 1, 4, 5, 2, 3, 6, 7 }, { 4, 5 } },
        { "row 7 to the top", { 7 }, 0, { 7, 0, 1, 2, 3, 4, 5, 6, 8, 9 }, { 0 } },
        { "scattered rows up", { 1, 5, 9 }, 3, { 0, 2, 1, 5, 9, 3, 4, 6, 7, 8, 10 }, { 2, 3, 4 } },
        { "given order is kept", { 9, 1 }, 0, { 9, 1, 0, 2, 3 }, { 0, 1 } },
    };
    for (const auto& c : cases)
    {
        const DragInsertOrder move(100, c.dragged, c.insertIndex);
        const auto& order = move.getNewOrder();
        ASSERT_EQ(order.size(), 100u) << c.what;
        EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + (long) c.head.size()), c.head) << c.what;
        EXPECT_EQ(move.getLandingPositions(), c.landing) << c.what;
        auto sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, identity()) << c.what << ": a program was lost or doubled";
    }
}

TEST(DragInsertOrder, DroppingJustBelowOrOnItselfChangesNothing)
{
    // Gaps 2, 3 and 4 lie above, inside and just below the block of rows 2 and 3, so the order is
    // unchanged.
    for (const int insertIndex : { 2, 3, 4 })
    {
        const DragInsertOrder move(100, { 2, 3 }, insertIndex);
        EXPECT_EQ(move.getNewOrder(), identity()) << insertIndex;
        EXPECT_EQ(move.getLandingPositions(), (std::vector<int> { 2, 3 })) << insertIndex;
    }
}

TEST(DragInsertOrder, InsertionAfterTheLastRowPutsTheBlockAtTheEnd)
{
    // Gap 100 comes after the last row: the other 98 rows close up and the block fills positions
    // 98 and 99.
    const DragInsertOrder move(100, { 0, 50 }, 100);
    const auto& order = move.getNewOrder();
    EXPECT_EQ(order[97], 99);
    EXPECT_EQ(order[98], 0);
    EXPECT_EQ(order[99], 50);
    EXPECT_EQ(move.getLandingPositions(), (std::vector<int> { 98, 99 }));
}

TEST(DragCopies, BlocksLandFromTheTargetRowAndStayInsideTheTable)
{
    using Map = std::map<int, int>;
    // Maps each target row to its source row. The block lands on consecutive rows from the target,
    // dropping any gaps in the source. It is moved up if it would run past row 99: three rows at
    // 98 start at 97, and all 100 rows start at 0.
    EXPECT_EQ(DragCopyTarget(100, { 0, 1, 2 }, 98).getTargets(), (Map { { 97, 0 }, { 98, 1 }, { 99, 2 } }));
    EXPECT_EQ(DragCopyTarget(100, { 5, 9 }, 10).getTargets(), (Map { { 10, 5 }, { 11, 9 } }));
    EXPECT_EQ(DragCopyTarget(100, { 4 }, 4).getTargets(), (Map { { 4, 4 } }));
    EXPECT_TRUE(DragCopyTarget(100, {}, 4).getTargets().empty());
    std::vector<int> all(100);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(DragCopyTarget(100, all, 60).getTargets().begin()->first, 0);

    // A preset copy is cut off instead of moved up, so of five codes dropped at 97 only the first
    // three land.
    EXPECT_EQ(DragCopyPreset(100, { 10, 11, 12, 13, 14 }, 97).getTargets(),
              (Map { { 97, 10 }, { 98, 11 }, { 99, 12 } }));
    EXPECT_EQ(DragCopyPreset(100, { 7, 8 }, 0).getTargets(), (Map { { 0, 7 }, { 1, 8 } }));
    EXPECT_TRUE(DragCopyPreset(100, {}, 3).getTargets().empty());
}

TEST(DropMarker, MoveBarOrCopyTargetOnTheRightRow)
{
    struct Case
    {
        const char* what;
        int row;
        bool dragActive, copying;
        int insertIndex, hoveredRow;
        DropMarker marker;
    };
    // While moving, the bar is drawn on the insertion row, or at the bottom of row 99 for gap 100.
    // While copying, only the hovered row is marked. With no drag or a gap of -1, nothing is
    // drawn.
    const Case cases[] = {
        { "no drag", 5, false, false, 5, 5, DropMarker::none },
        { "bar above the insertion row", 5, true, false, 5, 4, DropMarker::insertBarTop },
        { "other row while moving", 4, true, false, 5, 4, DropMarker::none },
        { "after the last row", 99, true, false, 100, 99, DropMarker::insertBarBottom },
        { "not on row 98 then", 98, true, false, 100, 99, DropMarker::none },
        { "copy target", 4, true, true, 5, 4, DropMarker::copyTarget },
        { "no bar while copying", 5, true, true, 5, 4, DropMarker::none },
        { "no insertion position", 5, true, false, -1, -1, DropMarker::none },
    };
    for (const auto& c : cases)
        EXPECT_EQ(dropMarkerForRow(c.row, 100, c.dragActive, c.copying, c.insertIndex, c.hoveredRow), c.marker)
            << c.what;
}
