#pragma once

#include "data/TuneOctData.h"
#include "midi/MidiCommunicationProcess.h"

namespace x58316_midi
{
// Writes `tuneOct` into the instrument's user octave in `slot` (0-5);
// succeeds only once the confirmation has stood for the settle time (see
// settleWrite).
// Pointed-to data belongs to the caller and outlives the process.
class TransmitTuneOctProcess : public midi::MidiCommunicationProcess
{
public:
    TransmitTuneOctProcess(int slot, const x58316_data::TuneOctData* tuneOct);
    ~TransmitTuneOctProcess() override;

    int run() override;
    bool isSuccess(int result) override { return result == 0; }
    juce::String getTitle() override;
    bool isCancellable() override { return false; }

    int slot;
    const x58316_data::TuneOctData* tuneOct;
};
} // namespace x58316_midi
