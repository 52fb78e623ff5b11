#include "data/EditHistoryStep.h"

#include <atomic>

namespace x58316_action
{
namespace
{
// Numbers are never reused, so a position recorded at a save can only be
// reached again by undoing or redoing back to that very action, never by a
// different action that happens to sit at the same depth.
application::DataEditStatus::HistoryPosition takeNextPosition()
{
    static std::atomic<application::DataEditStatus::HistoryPosition> lastPosition {
        application::DataEditStatus::noActionApplied
    };
    return ++lastPosition;
}
} // namespace

EditHistoryStep::EditHistoryStep() : position(takeNextPosition()) {}

void EditHistoryStep::performed()
{
    auto* status = application::DataEditStatus::getInstance();
    positionBefore = status->getHistoryPosition();
    status->historyMovedTo(position);
}

void EditHistoryStep::undone()
{
    application::DataEditStatus::getInstance()->historyMovedTo(positionBefore);
}
} // namespace x58316_action
