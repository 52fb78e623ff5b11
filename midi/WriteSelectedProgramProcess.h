#pragma once

#include <vector>

#include "data/LibraryData.h"
#include "midi/MidiCommunicationProcess.h"

namespace x58316_midi
{
// Writes the programs of `library` with the given numbers into the same
// stored programs of the instrument; stops at the first failure, and
// succeeds only once the last confirmation has stood for the settle time
// (see settleWrite).
// Pointed-to data belongs to the caller and outlives the process.
class WriteSelectedProgramProcess : public midi::MidiCommunicationProcess
{
public:
    WriteSelectedProgramProcess(std::vector<int> programIndexes, const x58316_data::LibraryData* library);
    ~WriteSelectedProgramProcess() override;

    int run() override;
    bool isSuccess(int result) override { return result == 0; }
    juce::String getTitle() override;
    bool isCancellable() override { return true; }

    std::vector<int> programIndexes;
    const x58316_data::LibraryData* library;
};
} // namespace x58316_midi
