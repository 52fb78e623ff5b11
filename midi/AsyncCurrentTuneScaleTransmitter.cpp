#include "midi/AsyncCurrentTuneScaleTransmitter.h"

#include "midi/TransmitCurrentTuneScaleProcess.h"

namespace x58316_midi
{
AsyncCurrentTuneScaleTransmitter::AsyncCurrentTuneScaleTransmitter()
    : AsyncDataTransmitter("AsyncCurrentTuneScaleTransmitter")
{
}

AsyncCurrentTuneScaleTransmitter::~AsyncCurrentTuneScaleTransmitter()
{
    stopAndWait();
}

int AsyncCurrentTuneScaleTransmitter::transmit(const x58316_data::TuneScaleData& scale)
{
    TransmitCurrentTuneScaleProcess process(&scale);
    // The process checks for no cancel request: a transmission is finished.
    process.setThread(this);
    return process.run();
}
} // namespace x58316_midi
