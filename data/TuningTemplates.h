#pragma once

#include "data/TuneNote.h"
#include "data/TuneScaleData.h"

namespace x58316_data
{
constexpr int numTuningTemplates = 23;

// The instrument's 23 factory scales (Scale Set values 0 to 22) as complete
// user-scale note tables, key 0 first, so a user scale or octave can start
// from one. Constant data, ready before any static initialisation; callers
// copy an entry's 384 bytes. The index is not checked: take it from a
// 23-entry choice.
extern const TuneNote (&tuningTemplates)[numTuningTemplates][tuneScaleNumNotes];

// The templates' names in index order ("Equal Temp" ... "QJ003").
extern const char* const tuningTemplateNames[numTuningTemplates];
} // namespace x58316_data
