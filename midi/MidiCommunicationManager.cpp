#include "midi/MidiCommunicationManager.h"

#include "midi/DialogWithNoCloseButton.h"
#include "midi/MidiCommunicationDialog.h"
#include "midi/MidiCommunicationTask.h"
#include "midi/MidiDeviceManager.h"
#include "ui/ModalDialogState.h"
#include "ui/ProgramDialog.h"

namespace x58316_midi
{
MidiCommunicationManager::MidiCommunicationManager() = default;

MidiCommunicationManager::~MidiCommunicationManager()
{
    // The program ends: a transmission in progress gives up at once rather
    // than wait for an instrument that may never answer.
    MidiCommunicationTask::setRepliesAbandoned(true);
    tuneOctTransmitter.stopAndWait();
    tuneScaleTransmitter.stopAndWait();
    programTransmitter.stopAndWait();
    MidiCommunicationTask::setRepliesAbandoned(false);
}

void MidiCommunicationManager::queueCurrentProgram(const x58316_data::ProgramData& program)
{
    if (mayHandOver())
        programTransmitter.handOver(program);
}

void MidiCommunicationManager::queueCurrentTuneScale(const x58316_data::TuneScaleData& scale)
{
    if (mayHandOver())
        tuneScaleTransmitter.handOver(scale);
}

void MidiCommunicationManager::queueCurrentTuneOct(const x58316_data::TuneOctData& octave)
{
    if (mayHandOver())
        tuneOctTransmitter.handOver(octave);
}

bool MidiCommunicationManager::mayHandOver() const
{
    // Before a port is open every transmission could only run into its
    // time-out, and the next foreground operation would wait for it.
    return !suspended && midi::MidiDeviceManager::hasInstance()
           && midi::MidiDeviceManager::getInstance()->arePortsOpen();
}

bool MidiCommunicationManager::isTransmitting() const
{
    return programTransmitter.isThreadRunning() || tuneScaleTransmitter.isThreadRunning()
           || tuneOctTransmitter.isThreadRunning();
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
    const int result = ui::runModalDialog(window);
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
