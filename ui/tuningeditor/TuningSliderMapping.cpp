/*
 * Converts between a tuning entry (a semitone byte and a 14-bit fraction split into two 7-bit
 * bytes) and the note and cent slider values. slidersOfEntry reads an entry. writeCents and
 * writeNote write one back through the pointers held in an EditedTuning, together with a separate
 * carry flag per entry. writeNote's semitone depends on the carry flag that a cents write left
 * behind.
 */
#include "ui/tuningeditor/TuningSliderMapping.h"

#include <algorithm>

namespace x58316_ui::tuningslider
{
namespace
{
// For f x 100 at or above this value the rounded cents reach 50. For example f 8111 rounds to 50
// cents but f 8110 rounds to 49.
constexpr int roundedHalfSemitone = 811008; // f x 100 from which the cents round to 50

int signedSevenBits(uint8_t value)
{
    value &= 0x7f;
    // Sign-extends the low 7 bits, so 0x7f reads as -1 and 0x40 as -64.
    return value >= 0x40 ? (int) value - 0x80 : (int) value;
}

void writeFraction(EditedTuning tuning, int entry, int cents)
{
    const auto f = fractionOfCents(cents);
    // EditedTuning is passed by value, but it holds pointers, so these writes change the caller's
    // arrays.
    tuning.carryFlags[entry] = f.carry ? 1 : 0;
    tuning.entries[entry].centH = (uint8_t) ((f.fraction >> 7) & 0x7f);
    tuning.entries[entry].centL = (uint8_t) (f.fraction & 0x7f);
}

void writeSemitone(EditedTuning tuning, int entry, int noteValue)
{
    // This reads the carry flag as it stands, so writeCents must write the fraction first.
    tuning.entries[entry].note = semitoneOfNoteValue(noteValue, tuning.carryFlags[entry] != 0, tuning.octave);
}
} // namespace

SliderValues slidersOfEntry(const x58316_data::TuneNote& entry, bool octave)
{
    const int f = (entry.centH & 0x7f) * 128 + (entry.centL & 0x7f);
    // The term 8192 rounds to the nearest cent. For example f 8192 (half a semitone) gives 50
    // cents, and the carry turns that into the next semitone at -50.
    int cents = (f * 100 + 8192) >> 14;
    const bool carry = f * 100 >= roundedHalfSemitone;
    if (carry)
        cents -= 100;
    const int semitone = octave ? signedSevenBits(entry.note) : (entry.note & 0x7f);
    return { semitone + (carry ? 1 : 0), cents, carry };
}

Fraction fractionOfCents(int cents)
{
    // Negative cents are measured up from the semitone below. For example -50 gives 50 x 16384 /
    // 100 = 8192 with the carry set, and 49 gives 8028.
    const int d = (cents >= 0 ? cents : cents + 100) * fractionSteps;
    return { std::clamp((d + 50) / 100, 0, maximumFraction), cents < 0 };
}

uint8_t semitoneOfNoteValue(int noteValue, bool carry, bool octave)
{
    const int semitone = noteValue - (carry ? 1 : 0);
    if (octave)
        return (uint8_t) (std::clamp(semitone, -64, 63) & 0x7f);
    return (uint8_t) std::clamp(semitone, lowestScaleNote, highestScaleNote);
}

int lowestNoteValue(bool octave)
{
    return octave ? lowestOctaveOffset : lowestScaleNote;
}

int entryOfSlot(bool octave, int page, int slot)
{
    if (slot < 0 || slot >= slotsPerPage)
        return -1;
    if (octave)
        return slot;
    const int note = slotsPerPage * std::clamp(page, 0, lastScalePage) + slot;
    // On the last page, slots 0 to 7 are notes 120 to 127. Slots 8 to 11 would pass 127 and give
    // -1.
    return note <= highestScaleNote ? note : -1;
}

void writeCents(EditedTuning tuning, int entry, int cents, int noteValue)
{
    if (noteValue == lowestNoteValue(tuning.octave) && cents < 0)
        cents = 0;
    writeFraction(tuning, entry, cents);
    writeSemitone(tuning, entry, noteValue);
}

void writeNote(EditedTuning tuning, int entry, int noteValue, int cents)
{
    // Otherwise the fraction and carry flag are left alone and only the semitone is rewritten.
    if (noteValue == lowestNoteValue(tuning.octave) && cents < 0)
        writeFraction(tuning, entry, 0);
    writeSemitone(tuning, entry, noteValue);
}
} // namespace x58316_ui::tuningslider
