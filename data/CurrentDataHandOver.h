#pragma once

#include "data/ProgramData.h"
#include "data/TuneOctData.h"
#include "data/TuneScaleData.h"

// The one place where the current program and the edited tuning are handed
// to the instrument's background transmitters. Each call copies the data and
// returns at once; nothing is queued while a foreground operation has
// suspended the transmitters. Message thread only.
namespace x58316_data
{
void handOverCurrentProgram(const ProgramData& program);
void handOverCurrentTuneScale(const TuneScaleData& scale);
void handOverCurrentTuneOct(const TuneOctData& octave);
} // namespace x58316_data
