#pragma once

#include "data/ProgramData.h"
#include "midi/MidiCommunicationTask.h"

namespace x58316_midi
{
// Writes programs into the instrument's stored programs.
class ProgramDataTransmitter : public MidiCommunicationTask
{
public:
    ProgramDataTransmitter(CDWXMidi* port, int channel);
    ~ProgramDataTransmitter() override;

    // Sends `program`'s image as stored program `number` (0-99) and waits up
    // to 3000 ms for the instrument's verdict: 0, 3, 6 or 8.
    int sendProgramData(int number, const x58316_data::ProgramData& program);
};
} // namespace x58316_midi
