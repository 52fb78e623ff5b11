/*
 * Sends one user scale into the instrument's scale being edited. startOperation gives the channel,
 * a CurrentTuneScaleTransmitter sends `*tuneScale`, and a failed send goes through failOperation.
 * Unlike the stored scale write, success is returned straight after the send, with no settle step.
 */
#include "midi/TransmitCurrentTuneScaleProcess.h"

#include "midi/CurrentTuneScaleTransmitter.h"
#include "midi/InstrumentProcessSteps.h"
#include "midi/MidiCommunicationResult.h"
#include "ui/CDWXResource.h"

namespace x58316_midi
{
TransmitCurrentTuneScaleProcess::TransmitCurrentTuneScaleProcess(const x58316_data::TuneScaleData* tuneScaleToUse) : tuneScale(tuneScaleToUse)
{
}

TransmitCurrentTuneScaleProcess::~TransmitCurrentTuneScaleProcess() = default;

juce::String TransmitCurrentTuneScaleProcess::getTitle()
{
    return CDWXResource::getString("ConnectionTransmitCurrentTuneScaleTitle");
}

int TransmitCurrentTuneScaleProcess::run()
{
    int channel = 0;
    if (const int result = startOperation(*this, "CommunicationProcessTransmitCurrentTuneScale", channel))
        return result;

    CurrentTuneScaleTransmitter transmitter(getInstrumentPort(), channel);
    // `tuneScale` is dereferenced without a check, so it must be non-null for the whole run.
    const int result = transmitter.sendCurrentTuneScaleData(*tuneScale);
    if (result != MidiCommunicationResult::NoError)
        return failOperation(*this, result);
    return MidiCommunicationResult::NoError;
}
} // namespace x58316_midi
