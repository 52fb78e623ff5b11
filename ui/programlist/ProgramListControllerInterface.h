#pragma once

#include <map>
#include <vector>

namespace ui
{
// What the program table asks of its controller: keeping the current
// program in step with the selection, and carrying out drops.
class ProgramListControllerInterface
{
public:
    virtual ~ProgramListControllerInterface() = default;

    // The selection (ui::SelectedProgramStatus) changed.
    virtual void selectedProgramsChanged() = 0;
    // Makes the selected program current again, so the instrument receives
    // it again.
    virtual void refreshCurrentProgram() = 0;

    // Position i receives program newOrder[i]; one undo step "DragInsert".
    virtual void reorderPrograms(const std::vector<int>& newOrder) = 0;
    // Target row to source program; one undo step "DragCopy".
    virtual void copyPrograms(const std::map<int, int>& targetToSource) = 0;
    // Target row to preset program code; one undo step "DragCopyPreset".
    virtual void copyPresetPrograms(const std::map<int, int>& targetToPresetProgramCode) = 0;
};
} // namespace ui
