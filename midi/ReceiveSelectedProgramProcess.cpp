/*
 * Receives a chosen list of programs through one receiver. transferElements walks positions 0 to
 * size - 1 of `programIndexes` with no retries, and each received program is copied into the
 * library under its own number. A non-zero transfer result ends the run; otherwise a requested
 * cancel turns the result into cancelOperation's.
 */
#include "midi/ReceiveSelectedProgramProcess.h"

#include "midi/InstrumentDataCopy.h"
#include "midi/InstrumentProcessSteps.h"
#include "midi/MidiCommunicationResult.h"
#include "midi/ProgramDataReceiver.h"
#include "ui/CDWXResource.h"

namespace x58316_midi
{
ReceiveSelectedProgramProcess::ReceiveSelectedProgramProcess(std::vector<int> programIndexesToUse, x58316_data::LibraryData* libraryToUse) : programIndexes(std::move(programIndexesToUse)), library(libraryToUse)
{
}

ReceiveSelectedProgramProcess::~ReceiveSelectedProgramProcess() = default;

juce::String ReceiveSelectedProgramProcess::getTitle()
{
    return CDWXResource::getString("ConnectionReceiveSelectedProgramTitle");
}

int ReceiveSelectedProgramProcess::run()
{
    int channel = 0;
    if (const int result = startOperation(*this, "CommunicationProcessReceiveSelectedProgram", channel))
        return result;

    ProgramDataReceiver receiver(getInstrumentPort(), channel);
    // The callback gets a position in the list, not a program number, and looks the number up. A
    // number listed twice is fetched twice, and an empty list passes a count of 0.
    const int result = transferElements(*this, (int) programIndexes.size(), 0, [&](int k) {
        const int number = programIndexes[(size_t) k];
        const int received = receiver.requestProgramData(number);
        if (received == MidiCommunicationResult::NoError)
            copyInstrumentParts(receiver.programData, library->getProgramData(number));
        return received;
    });
    if (result != MidiCommunicationResult::NoError)
        return result;

    // Checked after the loop so that a cancel which failed no element still reports as cancelled.
    if (isCancelRequested())
        return cancelOperation(*this);
    return MidiCommunicationResult::NoError;
}
} // namespace x58316_midi
