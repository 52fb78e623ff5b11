#pragma once

#include <cstdint>

#include "data/TuneNote.h"

// How the entries of a user scale or user octave appear on the tuning
// editor's note and cent sliders, and how slider values go back into an
// entry. An entry is a semitone and a 14-bit fraction f of a semitone
// (f / 16384); the sliders show whole cents from -50 to 49, so a fraction of
// 50 cents or more shows as the next semitone with negative cents (its carry
// flag set).
namespace x58316_ui::tuningslider
{
constexpr int fractionSteps = 16384;
constexpr int maximumFraction = fractionSteps - 1;
constexpr int lowestScaleNote = 0, highestScaleNote = 127;
constexpr int lowestOctaveOffset = -12, highestOctaveOffset = 23;
constexpr int slotsPerPage = 12;
constexpr int lastScalePage = 10;

struct SliderValues
{
    int noteValue; // may lie outside the note slider's range (see below)
    int cents;     // -50 to 49
    bool carry;
};

// The values of an entry. The note value is the semitone (user scale) or
// the signed 7-bit offset (user octave) plus the carry; a scale note 127 or
// an octave offset 23 with a carry, and octave offsets outside -12 to 23,
// give values outside the slider's range.
SliderValues slidersOfEntry(const x58316_data::TuneNote& entry, bool octave);

struct Fraction
{
    int fraction;
    bool carry;
};

// The fraction of whole cents -50 to 49 (negative cents belong below the next
// semitone, with the carry flag).
Fraction fractionOfCents(int cents);

// The semitone byte for a note value, one lower when the entry carries;
// kept within what the entry can hold.
uint8_t semitoneOfNoteValue(int noteValue, bool carry, bool octave);

// The lowest note value of the slider, below which nothing sounds: a
// negative cent value on it is written as 0 cents.
int lowestNoteValue(bool octave);

// The entry a slot shows: note 12 x page + slot of a user scale, entry slot
// of a user octave; -1 for the four empty slots of the last scale page.
int entryOfSlot(bool octave, int page, int slot);

// One tuning in the making: its entries and their carry flags.
struct EditedTuning
{
    x58316_data::TuneNote* entries;
    uint8_t* carryFlags;
    bool octave;
};

// The user moved the cent slider of an entry (whose note value is noteValue):
// its fraction and carry, then its semitone.
void writeCents(EditedTuning tuning, int entry, int cents, int noteValue);

// The user moved the note slider of an entry (whose cent slider shows
// cents): its semitone; on the lowest note a negative cent value becomes 0.
void writeNote(EditedTuning tuning, int entry, int noteValue, int cents);
} // namespace x58316_ui::tuningslider
