/*
 * Reads the instrument's whole memory into a library in three phases: programs, then user scales,
 * then user octaves. Each phase builds its own receiver on the instrument port and on the channel
 * from startOperation. It hands transferElements a callback that requests one element and, on
 * success, copies it into the library's slot of the same number. A failing phase ends the run with
 * its result. Between phases, progress is set to full and a requested cancel ends the run through
 * cancelOperation.
 */
#include "midi/ReceiveLibraryProcess.h"

#include "midi/InstrumentDataCopy.h"
#include "midi/InstrumentProcessSteps.h"
#include "midi/MidiCommunicationResult.h"
#include "midi/ProgramDataReceiver.h"
#include "midi/TuneOctDataReceiver.h"
#include "midi/TuneScaleDataReceiver.h"
#include "ui/CDWXResource.h"

namespace x58316_midi
{
namespace
{
// Further attempts after a failed one, per element.
constexpr int programRetries = 5;
constexpr int tuningRetries = 3;
} // namespace

ReceiveLibraryProcess::ReceiveLibraryProcess(x58316_data::LibraryData* libraryToUse) : library(libraryToUse)
{
}

ReceiveLibraryProcess::~ReceiveLibraryProcess() = default;

juce::String ReceiveLibraryProcess::getTitle()
{
    return CDWXResource::getString("ConnectionReceiveLibraryTitle");
}

int ReceiveLibraryProcess::run()
{
    int channel = 0;
    // A non-zero result from startOperation ends the run at once; otherwise `channel` is the
    // channel every receiver below uses.
    if (const int result = startOperation(*this, "CommunicationProcessReceiveLibrary", channel))
        return result;

    CDWXMidi* port = getInstrumentPort();

    {
        // The block scopes the receiver, so it is destroyed before the next phase builds its own.
        ProgramDataReceiver receiver(port, channel);
        const int result = transferElements(*this, x58316_data::LibraryData::numPrograms, programRetries, [&](int number) {
            const int received = receiver.requestProgramData(number);
            if (received == MidiCommunicationResult::NoError)
                copyInstrumentParts(receiver.programData, library->getProgramData(number));
            return received;
        });
        if (result != MidiCommunicationResult::NoError)
            return result;
    }
    setProgress(1.0f);
    // A cancel requested during the phase ends the run here, before the next phase begins, and the
    // elements already copied stay in the library.
    if (isCancelRequested())
        return cancelOperation(*this);

    {
        TuneScaleDataReceiver receiver(port, channel);
        const int result = transferElements(*this, x58316_data::LibraryData::numTuneScales, tuningRetries, [&](int slot) {
            const int received = receiver.requestTuneScaleData(slot);
            if (received == MidiCommunicationResult::NoError)
                copyInstrumentParts(receiver.tuneScaleData, library->getTuneScaleData(slot));
            return received;
        });
        if (result != MidiCommunicationResult::NoError)
            return result;
    }
    setProgress(1.0f);
    if (isCancelRequested())
        return cancelOperation(*this);

    {
        TuneOctDataReceiver receiver(port, channel);
        const int result = transferElements(*this, x58316_data::LibraryData::numTuneOcts, tuningRetries, [&](int slot) {
            const int received = receiver.requestTuneOctData(slot);
            if (received == MidiCommunicationResult::NoError)
                copyInstrumentParts(receiver.tuneOctData, library->getTuneOctData(slot));
            return received;
        });
        if (result != MidiCommunicationResult::NoError)
            return result;
    }
    setProgress(1.0f);
    // This last check lets a cancel that came during the octaves yield cancelOperation's result
    // instead of success.
    if (isCancelRequested())
        return cancelOperation(*this);
    return MidiCommunicationResult::NoError;
}
} // namespace x58316_midi
