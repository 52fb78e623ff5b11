/*
 * Sends one user octave into the instrument's octave being edited. startOperation gives the
 * channel, a CurrentTuneOctTransmitter sends `*tuneOct`, and a failed send goes through
 * failOperation. Unlike the stored octave write, success is returned straight after the send, with
 * no settle step.
 */
#include "midi/TransmitCurrentTuneOctProcess.h"

#include "midi/CurrentTuneOctTransmitter.h"
#include "midi/InstrumentProcessSteps.h"
#include "midi/MidiCommunicationResult.h"
#include "ui/CDWXResource.h"

namespace x58316_midi
{
TransmitCurrentTuneOctProcess::TransmitCurrentTuneOctProcess(const x58316_data::TuneOctData* tuneOctToUse) : tuneOct(tuneOctToUse)
{
}

TransmitCurrentTuneOctProcess::~TransmitCurrentTuneOctProcess() = default;

juce::String TransmitCurrentTuneOctProcess::getTitle()
{
    return CDWXResource::getString("ConnectionTransmitCurrentTuneOctTitle");
}

int TransmitCurrentTuneOctProcess::run()
{
    int channel = 0;
    if (const int result = startOperation(*this, "CommunicationProcessTransmitCurrentTuneOct", channel))
        return result;

    CurrentTuneOctTransmitter transmitter(getInstrumentPort(), channel);
    // `tuneOct` is dereferenced without a check, so it must be non-null for the whole run.
    const int result = transmitter.sendCurrentTuneOctData(*tuneOct);
    if (result != MidiCommunicationResult::NoError)
        return failOperation(*this, result);
    return MidiCommunicationResult::NoError;
}
} // namespace x58316_midi
