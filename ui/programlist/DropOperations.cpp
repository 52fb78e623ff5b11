/*
 * Turns a drop on the program table into what it does. A move becomes a new order of all rows, and
 * a copy becomes a map from target row to a table program or to a preset program code. The
 * component hands the result to the controller and selects the landed rows.
 */
#include "ui/programlist/DropOperations.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <set>

namespace ui
{
DragInsertOrder::DragInsertOrder(int rowCount, const std::vector<int>& dragged, int insertIndex)
{
    // The list holds 0 to rowCount - 1, and a negative rowCount gives an empty list.
    std::list<int> remaining((size_t) std::max(0, rowCount));
    std::iota(remaining.begin(), remaining.end(), 0);

    // Taking a dragged program out above the insertion position moves the
    // position up by one row.
    std::multiset<int> toTakeOut(dragged.begin(), dragged.end());
    int insertion = insertIndex;
    int position = 0;
    for (auto it = remaining.begin(); it != remaining.end();)
    {
        const auto found = toTakeOut.find(*it);
        if (found == toTakeOut.end())
        {
            ++position;
            ++it;
            continue;
        }
        toTakeOut.erase(found);
        it = remaining.erase(it);
        // With 5 rows, dragged {1} and insertIndex 4, row 1 is taken out at position 1 < 4, so
        // insertion becomes 3. Then 0,2,3,4 splits after 3 and gives 0,2,3,1,4 with landing
        // position 3.
        if (position < insertion)
            --insertion;
    }
    insertion = std::clamp(insertion, 0, (int) remaining.size());

    auto split = std::next(remaining.begin(), insertion);
    newOrder.assign(remaining.begin(), split);
    for (const int index : dragged)
    {
        landingPositions.push_back((int) newOrder.size());
        newOrder.push_back(index);
    }
    newOrder.insert(newOrder.end(), split, remaining.end());
}

DragCopyTarget::DragCopyTarget(int rows, const std::vector<int>& sources, int targetRow) : rowCount(rows)
{
    const int n = (int) sources.size();
    if (n == 0)
        return;
    // With 100 rows, 3 sources and target 98, start becomes min(98, 97) = 97, so the copies fill
    // rows 97 to 99.
    const int start = std::max(0, std::min(targetRow, rowCount - n));
    for (int i = 0; i < n && start + i < rowCount; ++i)
        targets[start + i] = sources[(size_t) i];
}

DragCopyPreset::DragCopyPreset(int rows, const std::vector<int>& presetProgramCodes, int targetRow)
    : rowCount(rows)
{
    const int n = (int) presetProgramCodes.size();
    // Only the rows from targetRow down take programs: target 98 of 100 with 5 codes copies 2.
    const int count = targetRow + n > rowCount ? rowCount - targetRow : n;
    for (int i = 0; i < count; ++i)
        targets[targetRow + i] = presetProgramCodes[(size_t) i];
}

std::vector<int> targetRowsOf(const std::map<int, int>& targets)
{
    std::vector<int> rows;
    rows.reserve(targets.size());
    for (const auto& entry : targets)
        rows.push_back(entry.first);
    return rows;
}
} // namespace ui
