#pragma once

#include "data/TuneOctData.h"
#include "midi/MidiCommunicationProcess.h"

namespace x58316_midi
{
// Sends the notes of `tuneOct` into the instrument's user octave being
// edited (slot 0x7F), never into a stored one. Run by the background user
// octave transmitter.
// Pointed-to data belongs to the caller and outlives the process.
class TransmitCurrentTuneOctProcess : public midi::MidiCommunicationProcess
{
public:
    explicit TransmitCurrentTuneOctProcess(const x58316_data::TuneOctData* tuneOct);
    ~TransmitCurrentTuneOctProcess() override;

    int run() override;
    bool isSuccess(int result) override { return result == 0; }
    juce::String getTitle() override;
    bool isCancellable() override { return false; }

    const x58316_data::TuneOctData* tuneOct;
};
} // namespace x58316_midi
