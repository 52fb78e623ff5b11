#include "data/SetTuneScaleEditAction.h"

#include <cstring>

#include "data/CurrentTuneScaleData.h"
#include "data/DataCenter.h"
#include "data/TuningEditState.h"
#include "data/UserTuning.h"

namespace x58316_action
{
SetTuneScaleEditAction::SetTuneScaleEditAction(int index) : scaleIndex(index)
{
    std::memcpy(capturedNotes, x58316_data::editTuneScaleNotes, sizeof(capturedNotes));
    std::memset(oldNotes, 0, sizeof(oldNotes));
}

bool SetTuneScaleEditAction::perform()
{
    const auto& target = x58316_data::DataCenter::getInstance()->getLibraryData().getTuneScaleData(scaleIndex);
    std::memcpy(oldNotes, target.getNoteBytes(), sizeof(oldNotes));
    oldHash = target.hash;

    // The edit buffer holds the selected tuning only. A redo after another
    // tuning was selected must not put these notes into it: the page's next
    // commit would write them into that tuning.
    if (x58316_data::UserTuning { false, scaleIndex }.isSelected())
    {
        std::memcpy(x58316_data::editTuneScaleNotes, capturedNotes, sizeof(capturedNotes));
        if (! x58316_data::CurrentTuneScaleData::setTuneScaleToTuningList(scaleIndex))
            return false;
    }
    else if (! x58316_data::CurrentTuneScaleData::writeNotesToTuningList(scaleIndex, capturedNotes))
    {
        return false;
    }
    historyStep.performed();
    return true;
}

bool SetTuneScaleEditAction::undo()
{
    auto& target = x58316_data::DataCenter::getInstance()->getLibraryData().getTuneScaleData(scaleIndex);
    std::memcpy(target.getNoteBytes(), oldNotes, sizeof(oldNotes));
    target.hash = oldHash;
    historyStep.undone();
    return true;
}
} // namespace x58316_action
