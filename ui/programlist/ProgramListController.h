#pragma once

#include "data/LibraryData.h"
#include "data/PresetLibrary.h"
#include "ui/programlist/ProgramListControllerInterface.h"

namespace x58316_ui
{
// Turns the program table's selection into the current program and carries
// out its drops as undoable transactions on the data centre's library.
// Moves and copies read their sources from a copy of the library taken
// before the first change, so overlapping blocks see the programs as they
// were. Message thread only.
class ProgramListController : public ui::ProgramListControllerInterface
{
public:
    // Over the data centre's library and preset library.
    ProgramListController();
    ~ProgramListController() override = default;

    void selectedProgramsChanged() override;
    void refreshCurrentProgram() override;

    void reorderPrograms(const std::vector<int>& newOrder) override;
    void copyPrograms(const std::map<int, int>& targetToSource) override;
    void copyPresetPrograms(const std::map<int, int>& targetToPresetProgramCode) override;

private:
    x58316_data::LibraryData* library;
    x58316_data::PresetLibrary* presetLibrary;
};
} // namespace x58316_ui
