/*
 * Fetches one stored program per call. It builds the dump request for the instrument's family,
 * channel and number, and the shared task code waits for a program dump of that number. On success
 * the image bytes are copied into `programData` and its hash is refreshed.
 */
#include "midi/ProgramDataReceiver.h"

#include <cstring>

#include "midi/AnalyzedKind.h"
#include "midi/InstrumentMessages.h"
#include "midi/InstrumentProtocol.h"
#include "midi/MidiCommunicationResult.h"
#include "midi/ProtocolTimeout.h"

namespace x58316_midi
{
ProgramDataReceiver::ProgramDataReceiver(CDWXMidi* port, int channelToUse) : MidiCommunicationTask(port, channelToUse)
{
}

ProgramDataReceiver::~ProgramDataReceiver() = default;

int ProgramDataReceiver::requestProgramData(int number)
{
    const auto reply = requestDump(makeProgramDumpRequestMessage(getFamilyId(), channel, number),
                                   AnalyzedKind::ProgramDump, number, midi::protocolTimeout(5000));
    // Any non-zero result returns here, before `programData` is touched, so it keeps its previous
    // image and hash.
    const int result = requestResultOf(reply, AnalyzedKind::ProgramDump);
    if (result != MidiCommunicationResult::NoError)
        return result;

    // The static_assert breaks the build if the data image size and the protocol's program size
    // differ; the jassert checks the reply's size only in debug builds.
    static_assert(x58316_data::ProgramData::imageSize == programImageBytes);
    jassert(reply.data.getSize() == (size_t) programImageBytes);
    std::memcpy(programData.image, reply.data.getData(), (size_t) programImageBytes);
    programData.updateHash();
    return MidiCommunicationResult::NoError;
}
} // namespace x58316_midi
