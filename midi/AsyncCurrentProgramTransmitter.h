#pragma once

#include "data/ProgramData.h"
#include "midi/AsyncDataTransmitter.h"

namespace x58316_midi
{
// Sends the program being looked at to the instrument's edit buffer on the
// thread "AsyncCurrentProgramTransmitter". Owned by the communication manager.
class AsyncCurrentProgramTransmitter final : public AsyncDataTransmitter<x58316_data::ProgramData>
{
public:
    AsyncCurrentProgramTransmitter();
    ~AsyncCurrentProgramTransmitter() override;

private:
    int transmit(const x58316_data::ProgramData& program) override;
};
} // namespace x58316_midi
