#pragma once

#include <cstdint>

// What the tuning editor shares with the note input and the keyboard guides:
// the shown page of a user scale, the keys held on the instrument, and the
// bookkeeping of the slider edits. One instance each for the whole run;
// message thread only.
namespace x58316_ui
{
constexpr int numScalePages = 11;     // page p shows notes 12p to 12p + 11; page 10 only 120-127
constexpr int initialScalePage = 5;   // notes 60-71
constexpr int numMidiNotes = 128;
constexpr int numNoteClasses = 12;

// The 12-note page of a user scale that the editor shows, 0-10.
extern uint8_t tuningScalePage;

// 1 while MIDI note n is held on the instrument.
extern uint8_t playedNoteFlags[numMidiNotes];

// 1 while a note of class c is held, counted only for the notes that matter
// to the page: every note while a user octave is edited, only the notes of
// the shown page while a user scale is edited.
extern uint8_t playedNoteClassFlags[numNoteClasses];

// Set by every selection of a tuning: from then on each refresh of the
// editor commits the edit buffer.
extern uint8_t tuningRefreshCommits;

// Set when a slider wrote into the edit buffer; consumed at the end of the drag.
extern uint8_t tuningSliderEditPending;

// Whether the entry's fraction is shown as the next semitone with negative
// cents: one flag per note of the edited user scale and per entry of the
// edited user octave.
extern uint8_t scaleNoteCarryFlags[numMidiNotes];
extern uint8_t octaveNoteCarryFlags[numNoteClasses];

// Whether a user scale (rather than a user octave) is being edited.
bool isUserScaleSelected();

// A note went on or off: its flag, and its class flag when the note matters
// to the page (see playedNoteClassFlags).
void setPlayedNote(int note, bool on);

// Clears every note flag and every class flag.
void clearPlayedNotes();
void clearPlayedNoteClasses();
} // namespace x58316_ui
