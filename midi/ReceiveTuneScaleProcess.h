#pragma once

#include "data/TuneScaleData.h"
#include "midi/MidiCommunicationProcess.h"

namespace x58316_midi
{
// Receives the instrument's user scale in `slot` (0-5) into `tuneScale`:
// its notes and hash (its texts stay).
// Pointed-to data belongs to the caller and outlives the process.
class ReceiveTuneScaleProcess : public midi::MidiCommunicationProcess
{
public:
    ReceiveTuneScaleProcess(int slot, x58316_data::TuneScaleData* tuneScale);
    ~ReceiveTuneScaleProcess() override;

    int run() override;
    bool isSuccess(int result) override { return result == 0; }
    juce::String getTitle() override;
    bool isCancellable() override { return false; }

    int slot;
    x58316_data::TuneScaleData* tuneScale;
};
} // namespace x58316_midi
