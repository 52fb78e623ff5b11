/*
 * Records a preset program as the current one in the shared current-program data, announces the
 * change and then clears the program table's selection.
 */
#include "ui/presetwindow/PresetProgramChoice.h"

#include "data/CurrentProgramData.h"
#include "ui/SelectedProgramStatus.h"

namespace x58316_ui
{
void choosePresetProgram(int presetIndex, int programIndex)
{
    using x58316_data::CurrentProgramData;
    auto& current = *CurrentProgramData::getInstance();
    // When the same source, preset and program are already current, it returns before
    // programChanged and before the selection is cleared.
    if (current.source == CurrentProgramData::sourcePreset && current.presetIndex == presetIndex
        && current.programIndex == programIndex)
        return;

    current.source = CurrentProgramData::sourcePreset;
    current.presetIndex = presetIndex;
    current.programIndex = programIndex;
    // All three fields are set before programChanged, so listeners see the complete new choice.
    current.programChanged();

    ui::SelectedProgramStatus::getInstance()->setSelection({});
}
} // namespace x58316_ui
