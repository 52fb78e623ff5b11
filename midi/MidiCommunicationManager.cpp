#include "midi/MidiCommunicationManager.h"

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

void MidiCommunicationManager::stopTransmitters()
{
    programTransmitter.stopAndWait();
    tuneScaleTransmitter.stopAndWait();
    tuneOctTransmitter.stopAndWait();
}
} // namespace x58316_midi
