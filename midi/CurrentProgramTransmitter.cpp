/*
 * Sends one program's image into the instrument's current program buffer as a single dump. It
 * returns the verdict that sendDump reports, waiting midi::protocolTimeout(5000).
 */
#include "midi/CurrentProgramTransmitter.h"

#include "midi/InstrumentMessages.h"
#include "midi/ProtocolTimeout.h"

namespace x58316_midi
{
CurrentProgramTransmitter::CurrentProgramTransmitter(CDWXMidi* port, int channelToUse)
    : MidiCommunicationTask(port, channelToUse)
{
}

CurrentProgramTransmitter::~CurrentProgramTransmitter() = default;

int CurrentProgramTransmitter::sendCurrentProgramData(const x58316_data::ProgramData& program)
{
    // The channel is the one the operation's device inquiry reported, and this dump carries no
    // program number.
    return sendDump(makeCurrentProgramDumpMessage(getFamilyId(), channel, program), midi::protocolTimeout(5000));
}
} // namespace x58316_midi
