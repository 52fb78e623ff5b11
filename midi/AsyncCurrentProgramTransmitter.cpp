#include "midi/AsyncCurrentProgramTransmitter.h"

#include "midi/TransmitCurrentProgramProcess.h"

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

int AsyncCurrentProgramTransmitter::transmit(const x58316_data::ProgramData& program)
{
    TransmitCurrentProgramProcess process(&program);
    // The process checks for no cancel request: a transmission is finished.
    process.setThread(this);
    return process.run();
}
} // namespace x58316_midi
