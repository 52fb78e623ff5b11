#pragma once

#include "data/TuneOctData.h"
#include "midi/MidiCommunicationTask.h"

namespace x58316_midi
{
// Sends a user octave into the instrument's user octave being edited, so that it sounds
// without being stored.
class CurrentTuneOctTransmitter : public MidiCommunicationTask
{
public:
    CurrentTuneOctTransmitter(CDWXMidi* port, int channel);
    ~CurrentTuneOctTransmitter() override;

    // Waits up to 5000 ms for the instrument's verdict: 0, 3, 6 or 8.
    int sendCurrentTuneOctData(const x58316_data::TuneOctData& octave);
};
} // namespace x58316_midi
