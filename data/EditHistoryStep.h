#pragma once

#include "application/DataEditStatus.h"

namespace x58316_action
{
// The place of one undoable action in the undo history. Each action owns
// one and reports through it after every perform and undo, so that
// application::DataEditStatus knows where the history stands and keeps the
// edited mark (unedited exactly at the position of the last save or load).
// Message thread only.
class EditHistoryStep
{
public:
    EditHistoryStep();

    // After the action's perform (also a redo): the history stands just after
    // this action.
    void performed();

    // After the action's undo: the history stands where it stood before the
    // action's last perform.
    void undone();

private:
    const application::DataEditStatus::HistoryPosition position;
    application::DataEditStatus::HistoryPosition positionBefore = application::DataEditStatus::noActionApplied;
};
} // namespace x58316_action
