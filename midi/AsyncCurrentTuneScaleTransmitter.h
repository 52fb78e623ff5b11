#pragma once

#include "data/TuneScaleData.h"
#include "midi/AsyncDataTransmitter.h"

namespace x58316_midi
{
// Sends the user scale being looked at to the instrument's edit buffer on the
// thread "AsyncCurrentTuneScaleTransmitter". Owned by the communication manager.
class AsyncCurrentTuneScaleTransmitter final : public AsyncDataTransmitter<x58316_data::TuneScaleData>
{
public:
    AsyncCurrentTuneScaleTransmitter();
    ~AsyncCurrentTuneScaleTransmitter() override;

private:
    int transmit(const x58316_data::TuneScaleData& scale) override;
};
} // namespace x58316_midi
