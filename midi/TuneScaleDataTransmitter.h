#pragma once

#include "data/TuneScaleData.h"
#include "midi/MidiCommunicationTask.h"

namespace x58316_midi
{
// Writes user scales into the instrument's stored slots.
class TuneScaleDataTransmitter : public MidiCommunicationTask
{
public:
    TuneScaleDataTransmitter(CDWXMidi* port, int channel);
    ~TuneScaleDataTransmitter() override;

    // Sends the notes of `scale` into `slot` (0-5) and waits up to 3000 ms for
    // the instrument's verdict: 0, 3, 6 or 8.
    int sendTuneScaleData(int slot, const x58316_data::TuneScaleData& scale);
};
} // namespace x58316_midi
