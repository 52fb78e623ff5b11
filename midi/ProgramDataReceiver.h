#pragma once

#include "data/ProgramData.h"
#include "midi/MidiCommunicationTask.h"

namespace x58316_midi
{
// Receives stored programs from the instrument, one request at a time; one
// receiver serves all programs of an operation.
class ProgramDataReceiver : public MidiCommunicationTask
{
public:
    ProgramDataReceiver(CDWXMidi* port, int channel);
    ~ProgramDataReceiver() override;

    // Requests program `number` (0-99) and waits up to 5000 ms for its dump.
    // On 0 `programData` holds the received image and its hash (the
    // information texts stay as they were); else 3, 5 or 8 and
    // `programData` is unchanged. Only a dump of this very number counts.
    int requestProgramData(int number);

    x58316_data::ProgramData programData;
};
} // namespace x58316_midi
