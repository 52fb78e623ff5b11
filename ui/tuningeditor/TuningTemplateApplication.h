#pragma once

#include <cstdint>

#include "data/UserTuning.h"

// What a choice in the tuning template dialog does to the user tuning it was
// opened for. Message thread only.
namespace x58316_ui
{
// The offset from C that a template's semitone (of keys 60-71) becomes in a
// user octave: semitone - 60, folded by octaves into -12 to 23.
int foldTemplateSemitoneIntoOctave(int semitone);

// Applies the template of list id selectedId (1-23; 0 means nothing chosen)
// to the given user tuning as its own undo transaction
// (x58316_data::pasteUserTuningNotes): a user scale takes the template's 128 keys
// ("PasteTuneScale"), a user octave keys 60-71 folded into one octave
// ("PasteTuneOct"; nothing chosen counts as template 1). An id outside that
// range prints "Preset Numbre is invalid:%03d" with id - 1 and changes
// nothing. Either way the data views are told to refresh. True when a
// template was applied.
bool applyTuningTemplate(int selectedId, const x58316_data::UserTuning& target);
} // namespace x58316_ui
