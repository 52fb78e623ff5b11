/*
 * Sends the current program, tune scale or tune octave on to the communication manager's queues,
 * or to a test recorder when one is installed. Each call first asks whether the manager is
 * suspended and drops the data if it is, so neither destination receives anything during a
 * foreground operation.
 */
#include "data/CurrentDataHandOver.h"

#include "midi/MidiCommunicationManager.h"

namespace x58316_data
{
namespace
{
// Null by default, which sends every hand-over to the real manager.
CurrentDataHandOver::Recorder* recorderForTesting = nullptr;

x58316_midi::MidiCommunicationManager& communicationManager()
{
    return *x58316_midi::MidiCommunicationManager::getInstance();
}
} // namespace

void CurrentDataHandOver::queueCurrentProgram(const ProgramData& program)
{
    // Checked before the recorder, so tests see suspension exactly as the transmitters would.
    if (communicationManager().isSuspended())
        return;
    if (recorderForTesting != nullptr)
        recorderForTesting->programQueued(program);
    else
        communicationManager().queueCurrentProgram(program);
}

void CurrentDataHandOver::queueCurrentTuneScale(const TuneScaleData& scale)
{
    if (communicationManager().isSuspended())
        return;
    if (recorderForTesting != nullptr)
        recorderForTesting->tuneScaleQueued(scale);
    else
        communicationManager().queueCurrentTuneScale(scale);
}

void CurrentDataHandOver::queueCurrentTuneOct(const TuneOctData& octave)
{
    if (communicationManager().isSuspended())
        return;
    if (recorderForTesting != nullptr)
        recorderForTesting->tuneOctQueued(octave);
    else
        communicationManager().queueCurrentTuneOct(octave);
}

void CurrentDataHandOver::setRecorderForTesting(Recorder* recorder)
{
    recorderForTesting = recorder;
}
} // namespace x58316_data
