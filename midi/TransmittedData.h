#pragma once

#include "data/ProgramData.h"
#include "data/TuneOctData.h"
#include "data/TuneScaleData.h"

namespace x58316_midi
{
// Copy what a background transmission of the data needs: of a program the
// image, its Programmer and Comment texts and the hash; of a user scale or
// user octave the note bytes and the hash (its texts stay as they are).
void copyTransmittedParts(const x58316_data::ProgramData& from, x58316_data::ProgramData& to);
void copyTransmittedParts(const x58316_data::TuneScaleData& from, x58316_data::TuneScaleData& to);
void copyTransmittedParts(const x58316_data::TuneOctData& from, x58316_data::TuneOctData& to);
} // namespace x58316_midi
