/*
 * Swaps the whole document library for a stored copy and keeps the replaced library for undo.
 * Perform captures it anew each time, so redo works too.
 */
#include "data/SetLibraryDataAction.h"

#include "data/DataCenter.h"

namespace x58316_action
{
SetLibraryDataAction::SetLibraryDataAction(const x58316_data::LibraryData& library) : newLibrary(library) {}

bool SetLibraryDataAction::perform()
{
    auto& target = x58316_data::DataCenter::getInstance()->getLibraryData();
    oldLibrary = target;
    target = newLibrary;
    historyStep.performed();
    return true;
}

bool SetLibraryDataAction::undo()
{
    x58316_data::DataCenter::getInstance()->getLibraryData() = oldLibrary;
    historyStep.undone();
    return true;
}
} // namespace x58316_action
