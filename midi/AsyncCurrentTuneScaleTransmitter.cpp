#include "midi/AsyncCurrentTuneScaleTransmitter.h"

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

int AsyncCurrentTuneScaleTransmitter::transmit(const x58316_data::TuneScaleData&)
{
    // The instrument tasks that send it are not part of the build yet.
    return 3;
}
} // namespace x58316_midi
