#pragma once

#include "data/TuneScaleData.h"
#include "midi/MidiCommunicationTask.h"

namespace x58316_midi
{
// Sends a user scale into the instrument's user scale being edited, so that it sounds
// without being stored.
class CurrentTuneScaleTransmitter : public MidiCommunicationTask
{
public:
    CurrentTuneScaleTransmitter(CDWXMidi* port, int channel);
    ~CurrentTuneScaleTransmitter() override;

    // Waits up to 5000 ms for the instrument's verdict: 0, 3, 6 or 8.
    int sendCurrentTuneScaleData(const x58316_data::TuneScaleData& scale);
};
} // namespace x58316_midi
