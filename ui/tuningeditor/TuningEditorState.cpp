/*
 * Defines the tuning editor's shared state and keeps the held-note flags: setPlayedNote records
 * each note and, when it matters to the page, its class, while the two clears reset the tables
 * separately.
 */
#include "ui/tuningeditor/TuningEditorState.h"

#include <cstring>

#include "data/TuningEditState.h"

namespace x58316_ui
{
uint8_t tuningScalePage = initialScalePage;
uint8_t playedNoteFlags[numMidiNotes] = {};
uint8_t playedNoteClassFlags[numNoteClasses] = {};
uint8_t tuningRefreshCommits = 0;
uint8_t tuningSliderEditPending = 0;
uint8_t scaleNoteCarryFlags[numMidiNotes] = {};
uint8_t octaveNoteCarryFlags[numNoteClasses] = {};

bool isUserScaleSelected()
{
    return !x58316_data::isUserOctaveSelected();
}

void setPlayedNote(int note, bool on)
{
    note &= 0x7f;
    const uint8_t value = on ? 1 : 0;
    // Example: on page 5 (notes 60-71) with a user scale edited, note 64 sets class 4 and note 73
    // only sets playedNoteFlags[73].
    const int pageStart = 12 * tuningScalePage;
    if (! isUserScaleSelected() || (note >= pageStart && note < pageStart + 12))
        playedNoteClassFlags[note % numNoteClasses] = value;
    playedNoteFlags[note] = value;
}

void clearPlayedNotes()
{
    std::memset(playedNoteFlags, 0, sizeof(playedNoteFlags));
}

void clearPlayedNoteClasses()
{
    std::memset(playedNoteClassFlags, 0, sizeof(playedNoteClassFlags));
}
} // namespace x58316_ui
