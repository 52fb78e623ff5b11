/*
 * Sends one program into the instrument's current program. startOperation gives the channel, a
 * CurrentProgramTransmitter sends `*program`, and a failed send goes through failOperation. Unlike
 * the stored writes of a user scale or octave, success is returned straight after the send, with
 * no settle step.
 */
#include "midi/TransmitCurrentProgramProcess.h"

#include "midi/CurrentProgramTransmitter.h"
#include "midi/InstrumentProcessSteps.h"
#include "midi/MidiCommunicationResult.h"
#include "ui/CDWXResource.h"

namespace x58316_midi
{
TransmitCurrentProgramProcess::TransmitCurrentProgramProcess(const x58316_data::ProgramData* programToUse) : program(programToUse)
{
}

TransmitCurrentProgramProcess::~TransmitCurrentProgramProcess() = default;

juce::String TransmitCurrentProgramProcess::getTitle()
{
    return CDWXResource::getString("ConnectionTransmitCurrentProgramTitle");
}

int TransmitCurrentProgramProcess::run()
{
    int channel = 0;
    if (const int result = startOperation(*this, "CommunicationProcessTransmitCurrentProgram", channel))
        return result;

    CurrentProgramTransmitter transmitter(getInstrumentPort(), channel);
    // `program` is dereferenced without a check, so it must be non-null for the whole run.
    const int result = transmitter.sendCurrentProgramData(*program);
    if (result != MidiCommunicationResult::NoError)
        return failOperation(*this, result);
    return MidiCommunicationResult::NoError;
}
} // namespace x58316_midi
