#include "midi/AsyncCurrentProgramTransmitter.h"

namespace x58316_midi
{
AsyncCurrentProgramTransmitter::AsyncCurrentProgramTransmitter()
    : AsyncDataTransmitter("AsyncCurrentProgramTransmitter")
{
}

AsyncCurrentProgramTransmitter::~AsyncCurrentProgramTransmitter()
{
    stopAndWait();
}

int AsyncCurrentProgramTransmitter::transmit(const x58316_data::ProgramData&)
{
    // The instrument tasks that send it are not part of the build yet.
    return 3;
}
} // namespace x58316_midi
