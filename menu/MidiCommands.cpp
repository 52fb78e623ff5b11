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
    auto received = std::make_unique<x58316_data::LibraryData>();
    const int result = ApplicationMenuCommands::runForegroundOperation(
        std::make_unique<x58316_midi::ReceiveLibraryProcess>(received.get()));
    if (result == 0)
    {
        beginReceivedStep("Receive Library").perform(new x58316_action::SetLibraryDataAction(*received));
        data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    }
    return true;
}

bool performMidiWriteLibrary(ApplicationMenuCommands&)
{
    if (!confirmWrite())
        return true;
    ApplicationMenuCommands::runForegroundOperation(std::make_unique<x58316_midi::WriteLibraryProcess>(&library()));
    return true;
}

bool performMidiReceiveProgram(ApplicationMenuCommands&)
{
    const std::vector<int> programs = ui::SelectedProgramStatus::getInstance()->getSelection();
    auto received = std::make_unique<x58316_data::LibraryData>();
    const int result = ApplicationMenuCommands::runForegroundOperation(
        std::make_unique<x58316_midi::ReceiveSelectedProgramProcess>(programs, received.get()));
    if (result == 0)
    {
        auto& undoManager = beginReceivedStep("Receive Selected Programs");
        for (const int program : programs)
            undoManager.perform(new x58316_action::SetProgramDataAction(program, received->getProgramData(program)));
        data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    }
    return true;
}

bool performMidiWriteProgram(ApplicationMenuCommands&)
{
    if (!confirmWrite())
        return true;
    const std::vector<int> programs = ui::SelectedProgramStatus::getInstance()->getSelection();
    ApplicationMenuCommands::runForegroundOperation(
        std::make_unique<x58316_midi::WriteSelectedProgramProcess>(programs, &library()));
    return true;
}

bool performMidiReceiveTuning(ApplicationMenuCommands&)
{
    // The buffers start as copies of the library's tunings, so a receive that
    // fills only part of one leaves the rest as it was.
    if (x58316_data::isUserOctaveSelected())
    {
        const int octave = x58316_data::selectedUserOctaveIndex();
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
    if (!confirmWrite())
        return true;
    if (x58316_data::isUserOctaveSelected())
    {
        const int octave = x58316_data::selectedUserOctaveIndex();
        ApplicationMenuCommands::runForegroundOperation(
            std::make_unique<x58316_midi::TransmitTuneOctProcess>(octave, &library().getTuneOctData(octave)));
    }
    else
    {
        const int scale = x58316_data::selectedUserScaleIndex();
        ApplicationMenuCommands::runForegroundOperation(
            std::make_unique<x58316_midi::TransmitTuneScaleProcess>(scale, &library().getTuneScaleData(scale)));
    }
    return true;
}

bool performMidiTransCurrentTuning(ApplicationMenuCommands&)
{
    if (!confirmWrite())
        return true;
    if (x58316_data::isUserOctaveSelected())
    {
        x58316_data::CurrentTuneOctData::getInstance();
        x58316_data::CurrentDataHandOver::queueCurrentTuneOct(
            library().getTuneOctData(x58316_data::selectedUserOctaveIndex()));
    }
    else
    {
        x58316_data::CurrentTuneScaleData::getInstance();
        x58316_data::CurrentDataHandOver::queueCurrentTuneScale(
            library().getTuneScaleData(x58316_data::selectedUserScaleIndex()));
    }
    return true;
}
} // namespace x58316_menu
