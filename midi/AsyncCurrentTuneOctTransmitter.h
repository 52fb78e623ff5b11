#pragma once

#include "data/TuneOctData.h"
#include "midi/AsyncDataTransmitter.h"

namespace x58316_midi
{
// Sends the user octave being looked at to the instrument's edit buffer on the
// thread "AsyncCurrentTuneOctTransmitter". Owned by the communication manager.
class AsyncCurrentTuneOctTransmitter final : public AsyncDataTransmitter<x58316_data::TuneOctData>
{
public:
    AsyncCurrentTuneOctTransmitter();
    ~AsyncCurrentTuneOctTransmitter() override;

private:
    int transmit(const x58316_data::TuneOctData& octave) override;
};
} // namespace x58316_midi
