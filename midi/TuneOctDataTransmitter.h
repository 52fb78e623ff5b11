#pragma once

#include "data/TuneOctData.h"
#include "midi/MidiCommunicationTask.h"

namespace x58316_midi
{
// Writes user octaves into the instrument's stored slots.
class TuneOctDataTransmitter : public MidiCommunicationTask
{
public:
    TuneOctDataTransmitter(CDWXMidi* port, int channel);
    ~TuneOctDataTransmitter() override;

    // Sends the notes of `octave` into `slot` (0-5) and waits up to 3000 ms for
    // the instrument's verdict: 0, 3, 6 or 8.
    int sendTuneOctData(int slot, const x58316_data::TuneOctData& octave);
};
} // namespace x58316_midi
