/*
 * Applies the user's edits to a library program's name and Scale Set byte as undo steps, and reads
 * a stored name back. Each edit first compares the new bytes with the stored ones and returns
 * early when they match, so an unchanged edit adds no undo step. A real change opens a new
 * transaction, performs the action on the program and asks the data-change broadcaster for an
 * asynchronous update.
 */
#include "ui/programlist/ProgramListEdits.h"

#include "application/ApplicationUndoManager.h"
#include "data/DataCenter.h"
#include "data/DataChangeBroadcaster.h"
#include "data/SetProgramNameAction.h"
#include "data/SetProgramTuningAction.h"
#include "ui/programlist/ProgramNameFilter.h"
#include "ui/programlist/ScaleSetItems.h"

#include <cstring>

namespace x58316_ui
{
namespace
{
// The program is looked up on every call, so an edit reaches whatever library the data centre
// holds at that moment.
x58316_data::ProgramData& libraryProgram(int programIndex)
{
    return x58316_data::DataCenter::getInstance()->getLibraryData().getProgramData(programIndex);
}
} // namespace

juce::String storedProgramName(int programIndex)
{
    return juce::String(libraryProgram(programIndex).getProgramName());
}

RenameResult renameProgram(int programIndex, const juce::String& typed)
{
    const auto filtered = filterProgramName(typed);
    if (filtered.isRefused())
        return RenameResult::refused;

    auto& program = libraryProgram(programIndex);
    const auto newName = toStoredProgramName(filtered.text);
    using x58316_data::ProgramData;
    if (std::memcmp(program.image + ProgramData::nameOffset, newName.data(), ProgramData::nameLength) == 0)
        return RenameResult::unchanged;

    auto* undoManager = application::ApplicationUndoManager::getInstance();
    undoManager->beginNewTransaction("PasteProgramName");
    undoManager->perform(new x58316_action::SetProgramNameAction(programIndex, program, newName));
    data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    return RenameResult::renamed;
}

bool setProgramScaleSet(int programIndex, int itemId)
{
    const int newByte = scaleSetItemIdToByte(itemId);
    auto& program = libraryProgram(programIndex);
    // A negative byte means the item id stands for no scale set; that and an equal byte both leave
    // the program and the undo history untouched.
    if (newByte < 0 || newByte == program.image[x58316_data::ProgramData::scaleSetOffset])
        return false;

    auto* undoManager = application::ApplicationUndoManager::getInstance();
    undoManager->beginNewTransaction("PasteProgramTuning");
    undoManager->perform(new x58316_action::SetProgramTuningAction(programIndex, program, (uint8_t) newByte));
    data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    return true;
}
} // namespace x58316_ui
