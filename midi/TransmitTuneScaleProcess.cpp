/*
 * Writes one user scale into a stored slot. After startOperation gives the channel, a transmitter
 * sends `*tuneScale` to `slot`. A failed send goes through failOperation. A successful one is
 * passed on to settleWrite with the same transmitter, and the run returns settleWrite's result.
 */
#include "midi/TransmitTuneScaleProcess.h"

#include "midi/InstrumentProcessSteps.h"
#include "midi/MidiCommunicationResult.h"
#include "midi/TuneScaleDataTransmitter.h"
#include "ui/CDWXResource.h"

namespace x58316_midi
{
TransmitTuneScaleProcess::TransmitTuneScaleProcess(int slotToUse, const x58316_data::TuneScaleData* tuneScaleToUse) : slot(slotToUse), tuneScale(tuneScaleToUse)
{
}

TransmitTuneScaleProcess::~TransmitTuneScaleProcess() = default;

juce::String TransmitTuneScaleProcess::getTitle()
{
    return CDWXResource::getString("ConnectionWriteTuneScaleTitle");
}

int TransmitTuneScaleProcess::run()
{
    int channel = 0;
    if (const int result = startOperation(*this, "CommunicationProcessWriteSelectedScale", channel))
        return result;

    TuneScaleDataTransmitter transmitter(getInstrumentPort(), channel);
    const int result = transmitter.sendTuneScaleData(slot, *tuneScale);
    if (result != MidiCommunicationResult::NoError)
        return failOperation(*this, result);
    // settleWrite gets the transmitter that made the send, which is still alive until run returns,
    // so success waits on the settle step.
    return settleWrite(*this, transmitter);
}
} // namespace x58316_midi
