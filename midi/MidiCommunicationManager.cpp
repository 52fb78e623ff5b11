#include "midi/MidiCommunicationManager.h"

#include "midi/DialogWithNoCloseButton.h"
#include "midi/MidiCommunicationDialog.h"
#include "ui/ModalDialogState.h"

namespace x58316_midi
{
MidiCommunicationManager::MidiCommunicationManager() = default;

MidiCommunicationManager::~MidiCommunicationManager() = default;

void MidiCommunicationManager::queueCurrentProgram(const x58316_data::ProgramData& program)
{
    if (!suspended)
        programTransmitter.handOver(program);
}

void MidiCommunicationManager::queueCurrentTuneScale(const x58316_data::TuneScaleData& scale)
{
    if (!suspended)
        tuneScaleTransmitter.handOver(scale);
}

void MidiCommunicationManager::queueCurrentTuneOct(const x58316_data::TuneOctData& octave)
{
    if (!suspended)
        tuneOctTransmitter.handOver(octave);
}

int MidiCommunicationManager::runProcess(midi::MidiCommunicationProcess* process)
{
    if (process == nullptr)
        return 1;

    stopTransmitters();
    const juce::String title = process->getTitle();

    ui::ScopedModalDialog modal;
    if (modal.anotherDialogIsOpen())
        return 1;

    midi::DialogWithNoCloseButton window(title, juce::Colours::white);
    // Showing the dialog opens the ports and starts the operation.
    window.setContentOwned(new midi::MidiCommunicationDialog(*process), true);
    window.setResizable(false, false);
    window.centreWithSize(window.getWidth(), window.getHeight());
    const int result = window.runModalLoop();
    window.clearContentComponent();
    return result == 0 ? 0 : 1;
}

void MidiCommunicationManager::stopTransmitters()
{
    programTransmitter.stopAndWait();
    tuneScaleTransmitter.stopAndWait();
    tuneOctTransmitter.stopAndWait();
}
} // namespace x58316_midi
