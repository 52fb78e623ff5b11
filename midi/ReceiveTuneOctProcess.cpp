/*
 * Fetches one user octave in a single attempt. After startOperation yields the channel, a receiver
 * requests `slot`. Only on success are the received parts copied into the caller's `tuneOct`. A
 * failed request is reported through failOperation, and the caller's data is left unchanged.
 */
#include "midi/ReceiveTuneOctProcess.h"

#include "midi/InstrumentDataCopy.h"
#include "midi/InstrumentProcessSteps.h"
#include "midi/MidiCommunicationResult.h"
#include "midi/TuneOctDataReceiver.h"
#include "ui/CDWXResource.h"

namespace x58316_midi
{
ReceiveTuneOctProcess::ReceiveTuneOctProcess(int slotToUse, x58316_data::TuneOctData* tuneOctToUse) : slot(slotToUse), tuneOct(tuneOctToUse)
{
}

ReceiveTuneOctProcess::~ReceiveTuneOctProcess() = default;

juce::String ReceiveTuneOctProcess::getTitle()
{
    return CDWXResource::getString("ConnectionReceiveTuneOctTitle");
}

int ReceiveTuneOctProcess::run()
{
    int channel = 0;
    if (const int result = startOperation(*this, "CommunicationProcessReceiveSelectedOctave", channel))
        return result;

    TuneOctDataReceiver receiver(getInstrumentPort(), channel);
    // There is no retry: one failed request ends the process.
    const int result = receiver.requestTuneOctData(slot);
    if (result != MidiCommunicationResult::NoError)
        return failOperation(*this, result);
    copyInstrumentParts(receiver.tuneOctData, *tuneOct);
    return MidiCommunicationResult::NoError;
}
} // namespace x58316_midi
