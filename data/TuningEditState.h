#pragma once

#include <cstdint>

#include "data/TuneOctData.h"
#include "data/TuneScaleData.h"

// The state of the tuning editor that outlives its page: which user tuning
// is being edited, whether edits are sent to the instrument as they happen,
// and the edit buffers the sliders write while they move. One instance each
// for the whole run; message thread only.
namespace x58316_data
{
constexpr uint8_t firstUserScaleTuningIndex = 6;

// 0-5: user octave 1-6; 6-11: user scale 1-6 (user scale index = value - 6).
extern uint8_t selectedTuningIndex;

// 1 while the microtuning tab is shown: commits and changes of the edited
// tuning are then also queued to the instrument.
extern uint8_t tuningLiveTransmitEnabled;

// The user-octave edit buffer: 12 entries of 3 bytes, every byte 7-bit.
extern uint8_t editTuneOctNotes[tuneOctNotesSize];

// Working copy used when an octave is loaded or committed.
extern TuneOctData editTuneOctData;

// The user-scale edit buffer: 128 entries of 3 bytes, every byte 7-bit.
extern uint8_t editTuneScaleNotes[tuneScaleNotesSize];

// Working copy used when a scale is loaded or committed.
extern TuneScaleData editTuneScaleData;

// Whether the selected tuning is a user octave (index 0-5) rather than a
// user scale.
bool isUserOctaveSelected();

// The user scale (0-5) the selected tuning index names; 0 while an octave
// is selected.
int selectedUserScaleIndex();

// The user octave (0-5) the selected tuning index names; 0 while a scale is
// selected.
int selectedUserOctaveIndex();
} // namespace x58316_data
