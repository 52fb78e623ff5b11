#include "data/SetTuneOctDataAction.h"

#include "data/DataCenter.h"

namespace x58316_action
{
SetTuneOctDataAction::SetTuneOctDataAction(int index, const x58316_data::TuneOctData& tuning)
    : octaveIndex(index), newTuneOct(tuning)
{
}

// The texts travel with the notes: a tuning loaded from a file brings its
// own Programmer and Comment, and undo gives the old ones back.
bool SetTuneOctDataAction::perform()
{
    auto& target = x58316_data::DataCenter::getInstance()->getLibraryData().getTuneOctData(octaveIndex);
    oldTuneOct = target;
    target = newTuneOct;
    historyStep.performed();
    return true;
}

bool SetTuneOctDataAction::undo()
{
    x58316_data::DataCenter::getInstance()->getLibraryData().getTuneOctData(octaveIndex) = oldTuneOct;
    historyStep.undone();
    return true;
}
} // namespace x58316_action
