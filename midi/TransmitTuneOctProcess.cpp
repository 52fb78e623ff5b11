/*
 * Writes one user octave into a stored slot. After startOperation gives the channel, a transmitter
 * sends `*tuneOct` to `slot`. A failed send goes through failOperation. A successful one is passed
 * on to settleWrite with the same transmitter, and the run returns settleWrite's result.
 */
#include "midi/TransmitTuneOctProcess.h"

#include "midi/InstrumentProcessSteps.h"
#include "midi/MidiCommunicationResult.h"
#include "midi/TuneOctDataTransmitter.h"
#include "ui/CDWXResource.h"

namespace x58316_midi
{
TransmitTuneOctProcess::TransmitTuneOctProcess(int slotToUse, const x58316_data::TuneOctData* tuneOctToUse) : slot(slotToUse), tuneOct(tuneOctToUse)
{
}

TransmitTuneOctProcess::~TransmitTuneOctProcess() = default;

juce::String TransmitTuneOctProcess::getTitle()
{
    return CDWXResource::getString("ConnectionWriteTuneOctTitle");
}

int TransmitTuneOctProcess::run()
{
    int channel = 0;
    if (const int result = startOperation(*this, "CommunicationProcessWriteSelectedOctave", channel))
        return result;

    TuneOctDataTransmitter transmitter(getInstrumentPort(), channel);
    const int result = transmitter.sendTuneOctData(slot, *tuneOct);
    if (result != MidiCommunicationResult::NoError)
        return failOperation(*this, result);
    // settleWrite gets the transmitter that made the send, which is still alive until run returns.
    return settleWrite(*this, transmitter);
}
} // namespace x58316_midi
