/*
 * Writes only the programs whose numbers are listed in programIndexes, each into the stored
 * program with the same number, through one program transmitter on the channel the operation
 * reports. After the last transfer it waits for the write to settle, and a pending cancel request
 * still overrides success.
 */
#include "midi/WriteSelectedProgramProcess.h"

#include "midi/InstrumentProcessSteps.h"
#include "midi/MidiCommunicationResult.h"
#include "midi/ProgramDataTransmitter.h"
#include "ui/CDWXResource.h"

namespace x58316_midi
{
WriteSelectedProgramProcess::WriteSelectedProgramProcess(std::vector<int> programIndexesToUse, const x58316_data::LibraryData* libraryToUse) : programIndexes(std::move(programIndexesToUse)), library(libraryToUse)
{
}

WriteSelectedProgramProcess::~WriteSelectedProgramProcess() = default;

juce::String WriteSelectedProgramProcess::getTitle()
{
    return CDWXResource::getString("ConnectionWriteSelectedProgramTitle");
}

int WriteSelectedProgramProcess::run()
{
    int channel = 0;
    if (const int result = startOperation(*this, "CommunicationProcessWriteSelectedProgram", channel))
        return result;

    ProgramDataTransmitter transmitter(getInstrumentPort(), channel);
    // The lambda maps the position k to a program number: with programIndexes {4, 17} it sends
    // program 4, then program 17.
    const int result = transferElements(*this, (int) programIndexes.size(), 0, [&](int k) {
        const int number = programIndexes[(size_t) k];
        return transmitter.sendProgramData(number, library->getProgramData(number));
    });
    if (result != MidiCommunicationResult::NoError)
        return result;
    if (const int settled = settleWrite(*this, transmitter))
        return settled;

    // A cancel request that comes after the settle check still turns the result into a cancelled
    // run.
    if (isCancelRequested())
        return cancelOperation(*this);
    return MidiCommunicationResult::NoError;
}
} // namespace x58316_midi
