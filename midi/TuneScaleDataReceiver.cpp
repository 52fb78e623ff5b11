/*
 * Requests one stored user scale by slot, checks the reply, and copies its note bytes into the
 * receiver's tuneScaleData, then refreshes its hash; any failure leaves that member untouched.
 */
#include "midi/TuneScaleDataReceiver.h"

#include <cstring>

#include "midi/AnalyzedKind.h"
#include "midi/InstrumentMessages.h"
#include "midi/InstrumentProtocol.h"
#include "midi/MidiCommunicationResult.h"
#include "midi/ProtocolTimeout.h"

namespace x58316_midi
{
TuneScaleDataReceiver::TuneScaleDataReceiver(CDWXMidi* port, int channelToUse) : MidiCommunicationTask(port, channelToUse)
{
}

TuneScaleDataReceiver::~TuneScaleDataReceiver() = default;

int TuneScaleDataReceiver::requestTuneScaleData(int slot)
{
    const auto reply = requestDump(makeTuneScaleDumpRequestMessage(getFamilyId(), channel, slot),
                                   AnalyzedKind::TuneScaleDump, slot, midi::protocolTimeout(5000));
    const int result = requestResultOf(reply, AnalyzedKind::TuneScaleDump);
    // Returning here, before the copy, is what keeps tuneScaleData unchanged on every failed
    // request.
    if (result != MidiCommunicationResult::NoError)
        return result;

    // The compile-time check ties the data class's note size to the protocol's byte count, and the
    // copy below relies on the reply holding exactly that many bytes.
    static_assert(x58316_data::TuneScaleData::notesSize == tuneScaleNoteBytes);
    jassert(reply.data.getSize() == (size_t) x58316_data::TuneScaleData::notesSize);
    std::memcpy(tuneScaleData.getNoteBytes(), reply.data.getData(), (size_t) x58316_data::TuneScaleData::notesSize);
    // Only the note bytes were replaced, so the hash is recomputed to match them.
    tuneScaleData.updateHash();
    return MidiCommunicationResult::NoError;
}
} // namespace x58316_midi
