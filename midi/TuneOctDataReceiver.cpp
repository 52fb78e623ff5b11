/*
 * Fetches one user octave per call. It builds the dump request for the family, channel and slot,
 * then waits up to the 5000 ms protocol wait for an octave dump of that slot. On success the note
 * bytes are copied into `tuneOctData` and its hash is refreshed.
 */
#include "midi/TuneOctDataReceiver.h"

#include <cstring>

#include "midi/AnalyzedKind.h"
#include "midi/InstrumentMessages.h"
#include "midi/InstrumentProtocol.h"
#include "midi/MidiCommunicationResult.h"
#include "midi/ProtocolTimeout.h"

namespace x58316_midi
{
TuneOctDataReceiver::TuneOctDataReceiver(CDWXMidi* port, int channelToUse) : MidiCommunicationTask(port, channelToUse)
{
}

TuneOctDataReceiver::~TuneOctDataReceiver() = default;

int TuneOctDataReceiver::requestTuneOctData(int slot)
{
    const auto reply = requestDump(makeTuneOctDumpRequestMessage(getFamilyId(), channel, slot),
                                   AnalyzedKind::TuneOctDump, slot, midi::protocolTimeout(5000));
    // Any non-zero result returns here, before `tuneOctData` changes, so it keeps its previous
    // notes and hash.
    const int result = requestResultOf(reply, AnalyzedKind::TuneOctDump);
    if (result != MidiCommunicationResult::NoError)
        return result;

    // The static_assert breaks the build if the data's note size and the protocol's byte count
    // differ; the jassert checks the reply's size only in debug builds.
    static_assert(x58316_data::TuneOctData::notesSize == tuneOctNoteBytes);
    jassert(reply.data.getSize() == (size_t) x58316_data::TuneOctData::notesSize);
    std::memcpy(tuneOctData.getNoteBytes(), reply.data.getData(), (size_t) x58316_data::TuneOctData::notesSize);
    tuneOctData.updateHash();
    return MidiCommunicationResult::NoError;
}
} // namespace x58316_midi
