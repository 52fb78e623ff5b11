#pragma once

#include "data/ProgramData.h"
#include "data/TuneOctData.h"
#include "data/TuneScaleData.h"

namespace x58316_data
{
// The one place where the current program and the edited tuning leave the
// data model for the instrument's background transmitters. Each call copies
// the data and returns at once; nothing is handed over while a foreground
// instrument operation has suspended the transmitters. Message thread only.
class CurrentDataHandOver
{
public:
    static void queueCurrentProgram(const ProgramData& program);
    static void queueCurrentTuneScale(const TuneScaleData& scale);
    static void queueCurrentTuneOct(const TuneOctData& octave);

    // Lets tests see what would reach the instrument: while a recorder is
    // installed, hand-overs go to it instead of the transmitters (suspension
    // still applies). Pass null to remove it.
    class Recorder
    {
    public:
        virtual ~Recorder() = default;
        virtual void programQueued(const ProgramData& program) = 0;
        virtual void tuneScaleQueued(const TuneScaleData& scale) = 0;
        virtual void tuneOctQueued(const TuneOctData& octave) = 0;
    };
    static void setRecorderForTesting(Recorder* recorder);
};
} // namespace x58316_data
