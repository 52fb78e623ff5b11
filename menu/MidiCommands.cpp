/*
 * Runs the MIDI menu's receive and write operations as foreground processes through
 * ApplicationMenuCommands. Each process works on a buffer owned by the command. A receive changes
 * the library only when its process returns 0, and then through one named undoable transaction. A
 * write takes a snapshot before confirmWrite asks the user and sends only that snapshot.
 * Transmitting the current tuning runs no process; it queues the snapshot for the data hand-over.
 */
#include "menu/MidiCommands.h"

#include "application/ApplicationUndoManager.h"
#include "data/CurrentDataHandOver.h"
#include "data/CurrentTuneOctData.h"
#include "data/CurrentTuneScaleData.h"
#include "data/DataCenter.h"
#include "data/DataChangeBroadcaster.h"
#include "data/SetLibraryDataAction.h"
#include "data/SetProgramDataAction.h"
#include "data/SetTuneOctDataAction.h"
#include "data/SetTuneScaleDataAction.h"
#include "data/TuningEditState.h"
#include "data/UserTuning.h"
#include "menu/ApplicationMenuCommands.h"
#include "menu/ConfirmWrite.h"
#include "midi/ReceiveLibraryProcess.h"
#include "midi/ReceiveSelectedProgramProcess.h"
#include "midi/ReceiveTuneOctProcess.h"
#include "midi/ReceiveTuneScaleProcess.h"
#include "midi/TransmitTuneOctProcess.h"
#include "midi/TransmitTuneScaleProcess.h"
#include "midi/WriteLibraryProcess.h"
#include "midi/WriteSelectedProgramProcess.h"
#include "ui/SelectedProgramStatus.h"

namespace x58316_menu
{
namespace
{
x58316_data::LibraryData& library()
{
    return x58316_data::DataCenter::getInstance()->getLibraryData();
}

// Opens the named transaction for one received change.
application::ApplicationUndoManager& beginReceivedStep(const juce::String& name)
{
    auto* undoManager = application::ApplicationUndoManager::getInstance();
    undoManager->beginNewTransaction(name);
    return *undoManager;
}
} // namespace

bool performMidiReceiveLibrary(ApplicationMenuCommands&)
{
    // The process fills a fresh library. The document's library is replaced only by the action
    // below, on result 0.
    auto received = std::make_unique<x58316_data::LibraryData>();
    const int result = ApplicationMenuCommands::runForegroundOperation(
        std::make_unique<x58316_midi::ReceiveLibraryProcess>(received.get()));
    // Any nonzero result discards what was received and leaves the library and undo history as
    // they were.
    if (result == 0)
    {
        beginReceivedStep("Receive Library").perform(new x58316_action::SetLibraryDataAction(*received));
        data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    }
    return true;
}

// The writes send what was selected and stored when the command was given,
// whatever changes while the write warning is open or while they run.

bool performMidiWriteLibrary(ApplicationMenuCommands&)
{
    // The snapshot is taken before the warning. The process gets a pointer to it, and the copy
    // lives until this function returns.
    const auto written = std::make_unique<x58316_data::LibraryData>(library());
    if (!confirmWrite())
        return true;
    ApplicationMenuCommands::runForegroundOperation(std::make_unique<x58316_midi::WriteLibraryProcess>(written.get()));
    return true;
}

bool performMidiReceiveProgram(ApplicationMenuCommands&)
{
    // The selection is copied, so the same program numbers choose both what is requested and where
    // each received program is stored.
    const std::vector<int> programs = ui::SelectedProgramStatus::getInstance()->getSelection();
    auto received = std::make_unique<x58316_data::LibraryData>();
    const int result = ApplicationMenuCommands::runForegroundOperation(
        std::make_unique<x58316_midi::ReceiveSelectedProgramProcess>(programs, received.get()));
    if (result == 0)
    {
        auto& undoManager = beginReceivedStep("Receive Selected Programs");
        // Only the selected programs are taken from the received library; its other programs are
        // ignored.
        for (const int program : programs)
            undoManager.perform(new x58316_action::SetProgramDataAction(program, received->getProgramData(program)));
        data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    }
    return true;
}

bool performMidiWriteProgram(ApplicationMenuCommands&)
{
    const std::vector<int> programs = ui::SelectedProgramStatus::getInstance()->getSelection();
    // The whole library is copied even though only the selected programs are written.
    const auto written = std::make_unique<x58316_data::LibraryData>(library());
    if (!confirmWrite())
        return true;
    ApplicationMenuCommands::runForegroundOperation(
        std::make_unique<x58316_midi::WriteSelectedProgramProcess>(programs, written.get()));
    return true;
}

bool performMidiReceiveTuning(ApplicationMenuCommands&)
{
    // The buffers start as copies of the library's tunings, so a receive that
    // fills only part of one leaves the rest as it was.
    if (x58316_data::isUserOctaveSelected())
    {
        const int octave = x58316_data::selectedUserOctaveIndex();
        // The index is fixed before the process runs, so the received tuning replaces the one that
        // was selected at the start.
        auto received = library().getTuneOctData(octave);
        if (ApplicationMenuCommands::runForegroundOperation(
                std::make_unique<x58316_midi::ReceiveTuneOctProcess>(octave, &received))
            == 0)
            beginReceivedStep("Receive Tune Oct").perform(new x58316_action::SetTuneOctDataAction(octave, received));
    }
    else
    {
        const int scale = x58316_data::selectedUserScaleIndex();
        auto received = library().getTuneScaleData(scale);
        if (ApplicationMenuCommands::runForegroundOperation(
                std::make_unique<x58316_midi::ReceiveTuneScaleProcess>(scale, &received))
            == 0)
            beginReceivedStep("Receive Tune Scale")
                .perform(new x58316_action::SetTuneScaleDataAction(scale, received));
    }
    return true;
}

bool performMidiWriteTuning(ApplicationMenuCommands&)
{
    // Tunings are taken from the library as stored, not from an edit buffer.
    const auto target = x58316_data::UserTuning::selected();
    if (target.isOctave)
    {
        // The process is given a pointer to this local copy, which lives until the end of this
        // block.
        const auto written = library().getTuneOctData(target.index);
        if (confirmWrite())
            ApplicationMenuCommands::runForegroundOperation(
                std::make_unique<x58316_midi::TransmitTuneOctProcess>(target.index, &written));
    }
    else
    {
        const auto written = library().getTuneScaleData(target.index);
        if (confirmWrite())
            ApplicationMenuCommands::runForegroundOperation(
                std::make_unique<x58316_midi::TransmitTuneScaleProcess>(target.index, &written));
    }
    return true;
}

bool performMidiTransCurrentTuning(ApplicationMenuCommands&)
{
    const auto target = x58316_data::UserTuning::selected();
    if (target.isOctave)
    {
        const auto sent = library().getTuneOctData(target.index);
        if (!confirmWrite())
            return true;
        // Called only for its effect: the current tuning's instance exists before the hand-over
        // queue is filled.
        x58316_data::CurrentTuneOctData::getInstance();
        // The snapshot is queued rather than sent here, and the command returns handled at once.
        x58316_data::CurrentDataHandOver::queueCurrentTuneOct(sent);
    }
    else
    {
        const auto sent = library().getTuneScaleData(target.index);
        if (!confirmWrite())
            return true;
        x58316_data::CurrentTuneScaleData::getInstance();
        // The same order applies for a scale: its current-data instance exists before the scale
        // snapshot is queued.
        x58316_data::CurrentDataHandOver::queueCurrentTuneScale(sent);
    }
    return true;
}
} // namespace x58316_menu
