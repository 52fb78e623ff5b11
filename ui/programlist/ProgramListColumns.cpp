/*
 * Keeps the fixed column descriptions in an array indexed by id minus one, so a lookup is a range
 * check and an index. isEditorColumn names the two columns that get editor cells.
 */
#include "ui/programlist/ProgramListColumns.h"

namespace x58316_ui
{
namespace
{
const ProgramListColumn columns[programListColumnCount] = {
    { programListColumnIds::number, nullptr, 48, "ProgramListNumber", -1 },
    { programListColumnIds::name, "ProgramListColumnProgramName", 195, "ProgramListName", -1 },
    { programListColumnIds::vco1Wave, "ProgramListColumnVco1Wave", 100, "ProgramListVco1Wave", 12 },
    { programListColumnIds::vco2Wave, "ProgramListColumnVco2Wave", 100, "ProgramListVco2Wave", 13 },
    { programListColumnIds::sliderAssign, "ProgramListColumnSliderAssign", 160, "ProgramListSliderAssign", 14 },
    { programListColumnIds::scaleSet, "ProgramListColumnScaleSet", 200, "ProgramListScaleSet", 15 },
};
} // namespace

const ProgramListColumn* findProgramListColumn(int columnId)
{
    if (columnId < 1 || columnId > programListColumnCount)
        return nullptr;
    // Ids run 1 to 6 in array order, so id 3 is columns[2], the VCO 1 wave column.
    return &columns[columnId - 1];
}

bool isEditorColumn(int columnId)
{
    return columnId == programListColumnIds::name || columnId == programListColumnIds::scaleSet;
}
} // namespace x58316_ui
