#pragma once

#include "data/TuneScaleData.h"
#include "midi/MidiCommunicationProcess.h"

namespace x58316_midi
{
// Writes `tuneScale` into the instrument's user scale in `slot` (0-5);
// succeeds only once the confirmation has stood for the settle time (see
// settleWrite).
// Pointed-to data belongs to the caller and outlives the process.
class TransmitTuneScaleProcess : public midi::MidiCommunicationProcess
{
public:
    TransmitTuneScaleProcess(int slot, const x58316_data::TuneScaleData* tuneScale);
    ~TransmitTuneScaleProcess() override;

    int run() override;
    bool isSuccess(int result) override { return result == 0; }
    juce::String getTitle() override;
    bool isCancellable() override { return false; }

    int slot;
    const x58316_data::TuneScaleData* tuneScale;
};
} // namespace x58316_midi
