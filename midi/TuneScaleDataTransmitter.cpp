/*
 * Builds the instrument's user-scale dump for one slot, using the task's family id and channel,
 * and sends it, returning the result sendDump reports for the instrument's reply.
 */
#include "midi/TuneScaleDataTransmitter.h"

#include "midi/InstrumentMessages.h"
#include "midi/ProtocolTimeout.h"

namespace x58316_midi
{
TuneScaleDataTransmitter::TuneScaleDataTransmitter(CDWXMidi* port, int channelToUse)
    : MidiCommunicationTask(port, channelToUse)
{
}

TuneScaleDataTransmitter::~TuneScaleDataTransmitter() = default;

int TuneScaleDataTransmitter::sendTuneScaleData(int slot, const x58316_data::TuneScaleData& scale)
{
    // The scale is taken by const reference and only read here, so it stays the caller's.
    return sendDump(makeTuneScaleDumpMessage(getFamilyId(), channel, slot, scale),
                    midi::protocolTimeout(3000));
}
} // namespace x58316_midi
