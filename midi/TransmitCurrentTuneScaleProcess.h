#pragma once

#include "data/TuneScaleData.h"
#include "midi/MidiCommunicationProcess.h"

namespace x58316_midi
{
// Sends the notes of `tuneScale` into the instrument's user scale being
// edited (slot 0x7F), never into a stored one. Run by the background user
// scale transmitter.
// Pointed-to data belongs to the caller and outlives the process.
class TransmitCurrentTuneScaleProcess : public midi::MidiCommunicationProcess
{
public:
    explicit TransmitCurrentTuneScaleProcess(const x58316_data::TuneScaleData* tuneScale);
    ~TransmitCurrentTuneScaleProcess() override;

    int run() override;
    bool isSuccess(int result) override { return result == 0; }
    juce::String getTitle() override;
    bool isCancellable() override { return false; }

    const x58316_data::TuneScaleData* tuneScale;
};
} // namespace x58316_midi
