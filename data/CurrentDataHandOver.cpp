#include "data/CurrentDataHandOver.h"

namespace x58316_data
{
namespace
{
CurrentDataHandOver::Recorder* recorderForTesting = nullptr;

bool isSuspended()
{
    return false;
}
} // namespace

void CurrentDataHandOver::queueCurrentProgram(const ProgramData& program)
{
    if (isSuspended())
        return;
    if (recorderForTesting != nullptr)
        recorderForTesting->programQueued(program);
}

void CurrentDataHandOver::queueCurrentTuneScale(const TuneScaleData& scale)
{
    if (isSuspended())
        return;
    if (recorderForTesting != nullptr)
        recorderForTesting->tuneScaleQueued(scale);
}

void CurrentDataHandOver::queueCurrentTuneOct(const TuneOctData& octave)
{
    if (isSuspended())
        return;
    if (recorderForTesting != nullptr)
        recorderForTesting->tuneOctQueued(octave);
}

void CurrentDataHandOver::setRecorderForTesting(Recorder* recorder)
{
    recorderForTesting = recorder;
}
} // namespace x58316_data
