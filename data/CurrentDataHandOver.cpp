#include "data/CurrentDataHandOver.h"

namespace x58316_data
{
void handOverCurrentProgram(const ProgramData&) {}
void handOverCurrentTuneScale(const TuneScaleData&) {}
void handOverCurrentTuneOct(const TuneOctData&) {}
} // namespace x58316_data
