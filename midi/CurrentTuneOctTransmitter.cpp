/*
 * Sends a user octave's 36 note bytes as one tuning dump aimed at the tuning being edited. It
 * returns the verdict that sendDump reports, waiting midi::protocolTimeout(5000).
 */
#include "midi/CurrentTuneOctTransmitter.h"

#include "midi/InstrumentMessages.h"
#include "midi/InstrumentProtocol.h"
#include "midi/ProtocolTimeout.h"

namespace x58316_midi
{
CurrentTuneOctTransmitter::CurrentTuneOctTransmitter(CDWXMidi* port, int channelToUse)
    : MidiCommunicationTask(port, channelToUse)
{
}

CurrentTuneOctTransmitter::~CurrentTuneOctTransmitter() = default;

int CurrentTuneOctTransmitter::sendCurrentTuneOctData(const x58316_data::TuneOctData& octave)
{
    // currentTuningSlot (0x7F) goes where a stored slot 0-5 would go, so the dump targets the
    // octave being edited and not a stored one.
    return sendDump(makeTuneOctDumpMessage(getFamilyId(), channel, currentTuningSlot, octave),
                    midi::protocolTimeout(5000));
}
} // namespace x58316_midi
