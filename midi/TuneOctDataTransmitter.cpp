/*
 * Builds the instrument's user-octave dump for one slot, using the task's family id and channel,
 * and sends it, returning the result sendDump reports for the instrument's reply.
 */
#include "midi/TuneOctDataTransmitter.h"

#include "midi/InstrumentMessages.h"
#include "midi/ProtocolTimeout.h"

namespace x58316_midi
{
TuneOctDataTransmitter::TuneOctDataTransmitter(CDWXMidi* port, int channelToUse)
    : MidiCommunicationTask(port, channelToUse)
{
}

TuneOctDataTransmitter::~TuneOctDataTransmitter() = default;

int TuneOctDataTransmitter::sendTuneOctData(int slot, const x58316_data::TuneOctData& octave)
{
    // The octave is taken by const reference and only read here, so it stays the caller's.
    return sendDump(makeTuneOctDumpMessage(getFamilyId(), channel, slot, octave),
                    midi::protocolTimeout(3000));
}
} // namespace x58316_midi
