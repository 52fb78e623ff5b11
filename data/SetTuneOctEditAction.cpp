#include "data/SetTuneOctEditAction.h"

#include <cstring>

#include "data/CurrentTuneOctData.h"
#include "data/DataCenter.h"
#include "data/TuningEditState.h"
#include "data/UserTuning.h"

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

    // The edit buffer holds the selected tuning only. A redo after another
    // tuning was selected must not put these notes into it: the page's next
    // commit would write them into that tuning.
    if (x58316_data::UserTuning { true, octaveIndex }.isSelected())
    {
        std::memcpy(x58316_data::editTuneOctNotes, capturedNotes, sizeof(capturedNotes));
        if (! x58316_data::CurrentTuneOctData::setTuneOctToTuningList(octaveIndex))
            return false;
    }
    else if (! x58316_data::CurrentTuneOctData::writeNotesToTuningList(octaveIndex, capturedNotes))
    {
        return false;
    }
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
