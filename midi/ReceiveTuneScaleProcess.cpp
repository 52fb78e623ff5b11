/*
 * Fetches one user scale in a single attempt. After startOperation yields the channel, a receiver
 * requests `slot`. Only on success are the received parts copied into the caller's `tuneScale`. A
 * failed request is reported through failOperation, and the caller's data is left unchanged.
 */
#include "midi/ReceiveTuneScaleProcess.h"

#include "midi/InstrumentDataCopy.h"
#include "midi/InstrumentProcessSteps.h"
#include "midi/MidiCommunicationResult.h"
#include "midi/TuneScaleDataReceiver.h"
#include "ui/CDWXResource.h"

namespace x58316_midi
{
ReceiveTuneScaleProcess::ReceiveTuneScaleProcess(int slotToUse, x58316_data::TuneScaleData* tuneScaleToUse) : slot(slotToUse), tuneScale(tuneScaleToUse)
{
}

ReceiveTuneScaleProcess::~ReceiveTuneScaleProcess() = default;

juce::String ReceiveTuneScaleProcess::getTitle()
{
    return CDWXResource::getString("ConnectionReceiveTuneScaleTitle");
}

int ReceiveTuneScaleProcess::run()
{
    int channel = 0;
    if (const int result = startOperation(*this, "CommunicationProcessReceiveSelectedScale", channel))
        return result;

    TuneScaleDataReceiver receiver(getInstrumentPort(), channel);
    // There is no retry: one failed request ends the process.
    const int result = receiver.requestTuneScaleData(slot);
    if (result != MidiCommunicationResult::NoError)
        return failOperation(*this, result);
    copyInstrumentParts(receiver.tuneScaleData, *tuneScale);
    return MidiCommunicationResult::NoError;
}
} // namespace x58316_midi
