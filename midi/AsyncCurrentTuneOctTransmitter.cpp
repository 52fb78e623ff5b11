#include "midi/AsyncCurrentTuneOctTransmitter.h"

#include "midi/TransmitCurrentTuneOctProcess.h"

namespace x58316_midi
{
AsyncCurrentTuneOctTransmitter::AsyncCurrentTuneOctTransmitter()
    : AsyncDataTransmitter("AsyncCurrentTuneOctTransmitter")
{
}

AsyncCurrentTuneOctTransmitter::~AsyncCurrentTuneOctTransmitter()
{
    stopAndWait();
}

int AsyncCurrentTuneOctTransmitter::transmit(const x58316_data::TuneOctData& octave)
{
    TransmitCurrentTuneOctProcess process(&octave);
    // The process checks for no cancel request: a transmission is finished.
    process.setThread(this);
    return process.run();
}
} // namespace x58316_midi
