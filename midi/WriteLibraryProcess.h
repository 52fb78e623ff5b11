#pragma once

#include "data/LibraryData.h"
#include "midi/MidiCommunicationProcess.h"

namespace x58316_midi
{
// Writes `library` into the instrument's memory: the 100 programs, the 6
// user scales and the 6 user octaves; stops at the first refusal, and
// succeeds only once the last confirmation has stood for the settle time
// (see settleWrite).
// Pointed-to data belongs to the caller and outlives the process.
class WriteLibraryProcess : public midi::MidiCommunicationProcess
{
public:
    explicit WriteLibraryProcess(const x58316_data::LibraryData* library);
    ~WriteLibraryProcess() override;

    int run() override;
    bool isSuccess(int result) override { return result == 0; }
    juce::String getTitle() override;
    bool isCancellable() override { return true; }

    const x58316_data::LibraryData* library;
};
} // namespace x58316_midi
