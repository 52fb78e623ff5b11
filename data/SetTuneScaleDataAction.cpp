#include "data/SetTuneScaleDataAction.h"

#include "data/DataCenter.h"

namespace x58316_action
{
SetTuneScaleDataAction::SetTuneScaleDataAction(int index, const x58316_data::TuneScaleData& tuning)
    : scaleIndex(index), newTuneScale(tuning)
{
}

// The texts travel with the notes: a tuning loaded from a file brings its
// own Programmer and Comment, and undo gives the old ones back.
bool SetTuneScaleDataAction::perform()
{
    auto& target = x58316_data::DataCenter::getInstance()->getLibraryData().getTuneScaleData(scaleIndex);
    oldTuneScale = target;
    target = newTuneScale;
    historyStep.performed();
    return true;
}

bool SetTuneScaleDataAction::undo()
{
    x58316_data::DataCenter::getInstance()->getLibraryData().getTuneScaleData(scaleIndex) = oldTuneScale;
    historyStep.undone();
    return true;
}
} // namespace x58316_action
