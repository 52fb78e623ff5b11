#pragma once

#include "data/ProgramData.h"
#include "midi/MidiCommunicationProcess.h"

namespace x58316_midi
{
// Sends `program` into the instrument's current program, so that it sounds
// without being stored. Run by the background program transmitter.
// Pointed-to data belongs to the caller and outlives the process.
class TransmitCurrentProgramProcess : public midi::MidiCommunicationProcess
{
public:
    explicit TransmitCurrentProgramProcess(const x58316_data::ProgramData* program);
    ~TransmitCurrentProgramProcess() override;

    int run() override;
    bool isSuccess(int result) override { return result == 0; }
    juce::String getTitle() override;
    bool isCancellable() override { return false; }

    const x58316_data::ProgramData* program;
};
} // namespace x58316_midi
