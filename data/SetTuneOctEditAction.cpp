#include "data/SetTuneOctEditAction.h"

#include <cstring>

#include "data/CurrentTuneOctData.h"
#include "data/DataCenter.h"
#include "data/TuningEditState.h"

namespace x58316_action
{
SetTuneOctEditAction::SetTuneOctEditAction(int index) : octaveIndex(index)
{
    std::memcpy(capturedNotes, x58316_data::editTuneOctNotes, sizeof(capturedNotes));
    std::memset(oldNotes, 0, sizeof(oldNotes));
}

bool SetTuneOctEditAction::perform()
{
    const auto& target = x58316_data::DataCenter::getInstance()->getLibraryData().getTuneOctData(octaveIndex);
    std::memcpy(oldNotes, target.getNoteBytes(), sizeof(oldNotes));
    oldHash = target.hash;

    std::memcpy(x58316_data::editTuneOctNotes, capturedNotes, sizeof(capturedNotes));
    if (! x58316_data::CurrentTuneOctData::setTuneOctToTuningList(octaveIndex))
        return false;
    historyStep.performed();
    return true;
}

bool SetTuneOctEditAction::undo()
{
    auto& target = x58316_data::DataCenter::getInstance()->getLibraryData().getTuneOctData(octaveIndex);
    std::memcpy(target.getNoteBytes(), oldNotes, sizeof(oldNotes));
    target.hash = oldHash;
    historyStep.undone();
    return true;
}
} // namespace x58316_action
