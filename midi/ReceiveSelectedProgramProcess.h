#pragma once

#include <vector>

#include "data/LibraryData.h"
#include "midi/MidiCommunicationProcess.h"

namespace x58316_midi
{
// Receives the programs with the given numbers into the same programs of
// `library`; stops at the first failure.
// Pointed-to data belongs to the caller and outlives the process.
class ReceiveSelectedProgramProcess : public midi::MidiCommunicationProcess
{
public:
    ReceiveSelectedProgramProcess(std::vector<int> programIndexes, x58316_data::LibraryData* library);
    ~ReceiveSelectedProgramProcess() override;

    int run() override;
    bool isSuccess(int result) override { return result == 0; }
    juce::String getTitle() override;
    bool isCancellable() override { return true; }

    std::vector<int> programIndexes;
    x58316_data::LibraryData* library;
};
} // namespace x58316_midi
