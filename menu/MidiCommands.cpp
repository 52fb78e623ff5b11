#include "menu/MidiCommands.h"

#include "application/ApplicationUndoManager.h"
#include "data/DataCenter.h"
#include "data/DataChangeBroadcaster.h"
#include "data/SetLibraryDataAction.h"
#include "menu/ApplicationMenuCommands.h"
#include "menu/ConfirmWrite.h"
#include "midi/ReceiveLibraryProcess.h"
#include "midi/WriteLibraryProcess.h"

namespace x58316_menu
{
bool performMidiReceiveLibrary(ApplicationMenuCommands&)
{
    auto received = std::make_unique<x58316_data::LibraryData>();
    const int result = ApplicationMenuCommands::runForegroundOperation(
        std::make_unique<x58316_midi::ReceiveLibraryProcess>(received.get()));
    if (result == 0)
    {
        auto* undoManager = application::ApplicationUndoManager::getInstance();
        undoManager->beginNewTransaction("Receive Library");
        undoManager->perform(new x58316_action::SetLibraryDataAction(*received));
        data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    }
    return true;
}

bool performMidiWriteLibrary(ApplicationMenuCommands&)
{
    if (!confirmWrite())
        return true;
    ApplicationMenuCommands::runForegroundOperation(std::make_unique<x58316_midi::WriteLibraryProcess>(
        &x58316_data::DataCenter::getInstance()->getLibraryData()));
    return true;
}

bool performMidiReceiveProgram(ApplicationMenuCommands&)
{
    // Will receive the selected programs as the undoable step
    // "Receive Selected Programs".
    return true;
}

bool performMidiWriteProgram(ApplicationMenuCommands&)
{
    // Will write the selected programs after the write confirmation.
    return true;
}

bool performMidiReceiveTuning(ApplicationMenuCommands&)
{
    // Will receive the selected user tuning as the undoable step
    // "Receive Tune Oct" or "Receive Tune Scale".
    return true;
}

bool performMidiWriteTuning(ApplicationMenuCommands&)
{
    // Will write the selected user tuning after the write confirmation.
    return true;
}

bool performMidiTransCurrentTuning(ApplicationMenuCommands&)
{
    // Will send the selected user tuning as the instrument's current tuning
    // in the background, after the write confirmation.
    return true;
}
} // namespace x58316_menu
