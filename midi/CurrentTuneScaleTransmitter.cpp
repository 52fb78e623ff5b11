/*
 * Sends a user scale's 384 note bytes as one tuning dump aimed at the tuning being edited. It
 * returns the verdict that sendDump reports, waiting midi::protocolTimeout(5000).
 */
#include "midi/CurrentTuneScaleTransmitter.h"

#include "midi/InstrumentMessages.h"
#include "midi/InstrumentProtocol.h"
#include "midi/ProtocolTimeout.h"

namespace x58316_midi
{
CurrentTuneScaleTransmitter::CurrentTuneScaleTransmitter(CDWXMidi* port, int channelToUse)
    : MidiCommunicationTask(port, channelToUse)
{
}

CurrentTuneScaleTransmitter::~CurrentTuneScaleTransmitter() = default;

int CurrentTuneScaleTransmitter::sendCurrentTuneScaleData(const x58316_data::TuneScaleData& scale)
{
    // currentTuningSlot (0x7F) goes where a stored slot 0-5 would go, so the dump targets the
    // scale being edited and not a stored one.
    return sendDump(makeTuneScaleDumpMessage(getFamilyId(), channel, currentTuningSlot, scale),
                    midi::protocolTimeout(5000));
}
} // namespace x58316_midi
