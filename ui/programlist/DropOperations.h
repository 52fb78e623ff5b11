#pragma once

#include <list>
#include <map>
#include <vector>

namespace ui
{
// A move of dragged programs to an insertion position between rows: the
// dragged programs, in their given order, land together at the insertion
// position; the others keep their order.
class DragInsertOrder
{
public:
    // dragged: distinct program indices within 0 to rowCount - 1;
    // insertIndex: 0 (before the first row) to rowCount (after the last).
    DragInsertOrder(int rowCount, const std::vector<int>& dragged, int insertIndex);
    virtual ~DragInsertOrder() = default;

    // Position i receives program newOrder[i].
    const std::vector<int>& getNewOrder() const noexcept { return newOrder; }
    // Where the dragged programs land, in their given order.
    const std::vector<int>& getLandingPositions() const noexcept { return landingPositions; }

private:
    std::vector<int> newOrder;
    std::vector<int> landingPositions;
};

// A copy of dragged programs onto the rows from a target row down. The block
// always fits: dropped near the end, it moves up so that its last copy lands
// on the last row.
class DragCopyTarget
{
public:
    // sources: at most rowCount program indices.
    DragCopyTarget(int rowCount, const std::vector<int>& sources, int targetRow);
    virtual ~DragCopyTarget() = default;

    // Target row to source program, ordered by target.
    const std::map<int, int>& getTargets() const noexcept { return targets; }

private:
    int rowCount;
    std::map<int, int> targets;
};

// A copy of dragged preset programs onto the rows from a target row down;
// programs that would land below the last row are left out.
class DragCopyPreset
{
public:
    DragCopyPreset(int rowCount, const std::vector<int>& presetProgramCodes, int targetRow);
    virtual ~DragCopyPreset() = default;

    // Target row to preset program code, ordered by target.
    const std::map<int, int>& getTargets() const noexcept { return targets; }

private:
    int rowCount;
    std::map<int, int> targets;
};

// The target rows of a copy, ascending.
std::vector<int> targetRowsOf(const std::map<int, int>& targets);
} // namespace ui
