#pragma once

#include <cstdint>

namespace x58316_data
{
// One user tuning of the library: a user octave or a user scale, and which
// of the six. A command takes the tuning selected when it is given and acts
// on that one to the end, whatever is selected while its chooser or dialog
// is open. Message thread only.
struct UserTuning
{
    bool isOctave = false;
    int index = 0; // 0-5

    // The tuning that selectedTuningIndex names now (TuningEditState.h).
    static UserTuning selected();

    // Whether it is the tuning selected now, whose notes the edit buffer of
    // its kind holds.
    bool isSelected() const;
};

// Puts the notes (384 bytes for a user scale, 36 for a user octave, bit 7
// cleared on the way) into the library's tuning as one undoable step,
// "PasteTuneScale" or "PasteTuneOct"; its texts stay. While the tuning is
// the selected one, the step goes through its edit buffer, as the editor's
// own edits do, and is announced; otherwise the edit buffer, which holds
// another tuning, is left alone. False, with nothing changed, when the step
// is refused.
bool pasteUserTuningNotes(const UserTuning& tuning, const uint8_t* notes);
} // namespace x58316_data
