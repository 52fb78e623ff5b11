#pragma once

#include "data/TuneOctData.h"
#include "midi/MidiCommunicationProcess.h"

namespace x58316_midi
{
// Receives the instrument's user octave in `slot` (0-5) into `tuneOct`:
// its notes and hash (its texts stay).
// Pointed-to data belongs to the caller and outlives the process.
class ReceiveTuneOctProcess : public midi::MidiCommunicationProcess
{
public:
    ReceiveTuneOctProcess(int slot, x58316_data::TuneOctData* tuneOct);
    ~ReceiveTuneOctProcess() override;

    int run() override;
    bool isSuccess(int result) override { return result == 0; }
    juce::String getTitle() override;
    bool isCancellable() override { return false; }

    int slot;
    x58316_data::TuneOctData* tuneOct;
};
} // namespace x58316_midi
