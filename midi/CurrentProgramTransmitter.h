#pragma once

#include "data/ProgramData.h"
#include "midi/MidiCommunicationTask.h"

namespace x58316_midi
{
// Sends a program into the instrument's current program buffer, so that it
// sounds without being stored.
class CurrentProgramTransmitter : public MidiCommunicationTask
{
public:
    CurrentProgramTransmitter(CDWXMidi* port, int channel);
    ~CurrentProgramTransmitter() override;

    // Waits up to 5000 ms for the instrument's verdict: 0, 3, 6 or 8.
    int sendCurrentProgramData(const x58316_data::ProgramData& program);
};
} // namespace x58316_midi
