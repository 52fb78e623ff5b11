#pragma once

#include "data/LibraryData.h"
#include "midi/MidiCommunicationProcess.h"

namespace x58316_midi
{
// Receives the instrument's whole memory into `library`: the 100 programs
// (up to 6 attempts each), then the 6 user scales and the 6 user octaves (up
// to 4 attempts each). Elements are written as they arrive, so after a
// failure or cancel the library holds those received so far.
// Pointed-to data belongs to the caller and outlives the process.
class ReceiveLibraryProcess : public midi::MidiCommunicationProcess
{
public:
    explicit ReceiveLibraryProcess(x58316_data::LibraryData* library);
    ~ReceiveLibraryProcess() override;

    int run() override;
    bool isSuccess(int result) override { return result == 0; }
    juce::String getTitle() override;
    bool isCancellable() override { return true; }

    x58316_data::LibraryData* library;
};
} // namespace x58316_midi
