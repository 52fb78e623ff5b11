/*
 * Stores a program in the instrument: sendProgramData builds a program dump message for the
 * family, channel and number, then hands it to the shared send-and-wait with the 3000 ms protocol
 * wait.
 */
#include "midi/ProgramDataTransmitter.h"

#include "midi/InstrumentMessages.h"
#include "midi/ProtocolTimeout.h"

namespace x58316_midi
{
ProgramDataTransmitter::ProgramDataTransmitter(CDWXMidi* port, int channelToUse)
    : MidiCommunicationTask(port, channelToUse)
{
}

ProgramDataTransmitter::~ProgramDataTransmitter() = default;

int ProgramDataTransmitter::sendProgramData(int number, const x58316_data::ProgramData& program)
{
    return sendDump(makeProgramDumpMessage(getFamilyId(), channel, number, program), midi::protocolTimeout(3000));
}
} // namespace x58316_midi
