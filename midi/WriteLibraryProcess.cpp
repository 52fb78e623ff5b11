/*
 * Runs the full library write: it starts the operation to learn the channel, then sends the
 * programs, the user scales and the user octaves in that order. Each kind goes through its own
 * transmitter on the same port and channel, and the first non-zero result from any stage is
 * returned as is.
 */
#include "midi/WriteLibraryProcess.h"

#include "midi/InstrumentProcessSteps.h"
#include "midi/MidiCommunicationResult.h"
#include "midi/ProgramDataTransmitter.h"
#include "midi/TuneOctDataTransmitter.h"
#include "midi/TuneScaleDataTransmitter.h"
#include "ui/CDWXResource.h"

namespace x58316_midi
{
WriteLibraryProcess::WriteLibraryProcess(const x58316_data::LibraryData* libraryToUse) : library(libraryToUse)
{
}

WriteLibraryProcess::~WriteLibraryProcess() = default;

juce::String WriteLibraryProcess::getTitle()
{
    return CDWXResource::getString("ConnectionWriteLibraryTitle");
}

int WriteLibraryProcess::run()
{
    int channel = 0;
    // Any non-zero result from startOperation ends the run before anything is sent.
    if (const int result = startOperation(*this, "CommunicationProcessWriteLibrary", channel))
        return result;

    CDWXMidi* port = getInstrumentPort();

    {
        // Each transmitter lives in its own block, so it is destroyed before the next kind's
        // transmitter is made.
        ProgramDataTransmitter transmitter(port, channel);
        const int result = transferElements(*this, x58316_data::LibraryData::numPrograms, 0, [&](int number) {
            return transmitter.sendProgramData(number, library->getProgramData(number));
        });
        if (result != MidiCommunicationResult::NoError)
            return result;
    }
    {
        TuneScaleDataTransmitter transmitter(port, channel);
        const int result = transferElements(*this, x58316_data::LibraryData::numTuneScales, 0, [&](int slot) {
            return transmitter.sendTuneScaleData(slot, library->getTuneScaleData(slot));
        });
        if (result != MidiCommunicationResult::NoError)
            return result;
    }
    {
        TuneOctDataTransmitter transmitter(port, channel);
        const int result = transferElements(*this, x58316_data::LibraryData::numTuneOcts, 0, [&](int slot) {
            return transmitter.sendTuneOctData(slot, library->getTuneOctData(slot));
        });
        if (result != MidiCommunicationResult::NoError)
            return result;
        // The wait for the write to settle comes only after the last transfer, the octaves, and
        // uses the octave transmitter still in scope.
        if (const int settled = settleWrite(*this, transmitter))
            return settled;
    }

    // A cancel request that arrives after every transfer succeeded still ends the run as cancelled
    // rather than as a success.
    if (isCancelRequested())
        return cancelOperation(*this);
    return MidiCommunicationResult::NoError;
}
} // namespace x58316_midi
