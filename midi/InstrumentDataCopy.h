#pragma once

#include "data/ProgramData.h"
#include "data/TuneOctData.h"
#include "data/TuneScaleData.h"

namespace x58316_midi
{
// Copy what goes to and comes from the instrument, with its hash: of a
// program the image, its Programmer and Comment texts and the hash; of a
// user scale or user octave the note bytes and the hash (the target's texts
// stay as they are).
void copyInstrumentParts(const x58316_data::ProgramData& from, x58316_data::ProgramData& to);
void copyInstrumentParts(const x58316_data::TuneScaleData& from, x58316_data::TuneScaleData& to);
void copyInstrumentParts(const x58316_data::TuneOctData& from, x58316_data::TuneOctData& to);
} // namespace x58316_midi
