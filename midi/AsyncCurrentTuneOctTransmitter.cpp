#include "midi/AsyncCurrentTuneOctTransmitter.h"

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

int AsyncCurrentTuneOctTransmitter::transmit(const x58316_data::TuneOctData&)
{
    // The instrument tasks that send it are not part of the build yet.
    return 3;
}
} // namespace x58316_midi
