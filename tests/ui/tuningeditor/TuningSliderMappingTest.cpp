/*
 * Checks the pure mapping between a stored tuning entry and the two sliders that show it, a note
 * slider and a whole-cent slider. An entry holds a semitone plus a 14-bit fraction of a semitone
 * in two 7-bit parts. slidersOfEntry reads an entry for display, and fractionOfCents turns cents
 * back into a fraction with a carry flag. writeCents and writeNote edit one entry of an
 * EditedTuning in place, and entryOfSlot maps a page and slot to an entry index. In octave mode
 * the semitone byte is read as a signed offset.
 */
#include <gtest/gtest.h>

#include "ui/tuningeditor/TuningSliderMapping.h"

namespace mapping = x58316_ui::tuningslider;
using x58316_data::TuneNote;

namespace
{
// Packs a semitone and a fraction from 0 to 16383. The semitone keeps its low 7 bits, so -1 is
// stored as 0x7f, and the fraction is split into high and low 7-bit parts.
TuneNote entry(int semitone, int fraction)
{
    return { (uint8_t) (semitone & 0x7f), (uint8_t) (fraction >> 7), (uint8_t) (fraction & 0x7f) };
}

// Rejoins the two parts; the inverse of entry's split.
int fractionOf(const TuneNote& e)
{
    return e.centH * 128 + e.centL;
}

// One entry of a scale or octave being edited, with its carry flag.
struct OneEntry
{
    // Full 128-entry arrays, so a test can check that editing one index leaves its neighbours
    // alone.
    TuneNote entries[128] {};
    uint8_t carry[128] {};

    mapping::EditedTuning tuning(bool octave) { return { entries, carry, octave }; }
};
} // namespace

TEST(TuningSliderMapping, EntriesShowAsWholeCentsAroundTheNearestSemitone)
{
    struct Case
    {
        bool octave;
        int semitone, fraction;
        int noteValue, cents;
        bool carry;
    };
    // One cent is 16384 / 100 = 163.84 fraction steps. So 8110 is 49.499 cents and shows as 49,
    // while 8111 is 49.506 and rounds to 50. From 50 cents up, the next semitone is shown with
    // negative cents and the carry set, even past 127. In octave mode 0x74 reads as 116 - 128 =
    // -12.
    const Case cases[] = {
        { false, 60, 0, 60, 0, false },      { false, 60, 164, 60, 1, false },
        { false, 60, 8110, 60, 49, false },  // just below half a semitone
        { false, 60, 8111, 61, -50, true },  // rounds to 50 cents: the next semitone
        { false, 60, 16383, 61, 0, true },   // rounds to 100 cents
        { false, 0, 12000, 1, -27, true },   { false, 127, 9000, 128, -45, true },
        { true, 0x74, 0, -12, 0, false },    { true, 0x7f, 16383, 0, 0, true },
        { true, 23, 8200, 24, -50, true },   { true, 0x40, 0, -64, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "semitone " << c.semitone << " fraction " << c.fraction);
        const auto shown = mapping::slidersOfEntry(entry(c.semitone, c.fraction), c.octave);
        EXPECT_EQ(shown.noteValue, c.noteValue);
        EXPECT_EQ(shown.cents, c.cents);
        EXPECT_EQ(shown.carry, c.carry);
    }
}

TEST(TuningSliderMapping, CentsBecomeFractionsWithTheCarryForNegativeCents)
{
    const struct
    {
        int cents, fraction;
        bool carry;
    } cases[] = { { 0, 0, false }, { 1, 164, false }, { 49, 8028, false }, { -1, 16220, true }, { -50, 8192, true },
                  { 30, 4915, false }, { -30, 11469, true } };
    for (const auto& c : cases)
    {
        const auto f = mapping::fractionOfCents(c.cents);
        EXPECT_EQ(f.fraction, c.fraction) << c.cents;
        EXPECT_EQ(f.carry, c.carry) << c.cents;
    }
}

TEST(TuningSliderMapping, CentEditsWriteFractionAndSemitone)
{
    struct Case
    {
        bool octave;
        int noteValue, cents;
        TuneNote expected;
        uint8_t carry;
    };
    const Case cases[] = {
        { false, 61, -30, entry(60, 11469), 1 },  // shown as 61: stored below it
        { false, 61, 30, entry(61, 4915), 0 },
        { false, 0, -20, entry(0, 0), 0 },        // the lowest note takes no negative cents
        { false, 128, -10, entry(127, 14746), 1 }, // the true value of a note shown clamped as 127
        { true, -12, -5, entry(-12, 0), 0 },      // lowest octave offset
        { true, 0, -1, entry(-1, 16220), 1 },     // stored as 0x7f
        { true, 30, 10, entry(30, 1638), 0 },     // an offset outside the slider's range keeps its place
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "note " << c.noteValue << " cents " << c.cents);
        OneEntry edited;
        // Entries 5 and 6 start with other contents, so both the overwrite and any stray write
        // show up.
        edited.entries[5] = entry(99, 1234);
        edited.entries[6] = entry(33, 4321);
        mapping::writeCents(edited.tuning(c.octave), 5, c.cents, c.noteValue);
        EXPECT_EQ(edited.entries[5].note, c.expected.note);
        EXPECT_EQ(fractionOf(edited.entries[5]), fractionOf(c.expected));
        EXPECT_EQ(edited.carry[5], c.carry);
        EXPECT_EQ(fractionOf(edited.entries[6]), 4321) << "no other entry is touched";
        EXPECT_EQ(edited.entries[6].note, 33);
    }
}

TEST(TuningSliderMapping, NoteEditsKeepTheFineFraction)
{
    OneEntry edited;
    edited.entries[70] = entry(70, 8110); // 49.5 cents: shown as 49
    // writeNote replaces only the semitone; the 8110 fraction stays.
    mapping::writeNote(edited.tuning(false), 70, 72, 49);
    EXPECT_EQ(edited.entries[70].note, 72);
    EXPECT_EQ(fractionOf(edited.entries[70]), 8110);

    edited.entries[71] = entry(70, 16000); // carries: shown as 71 and -2 cents
    edited.carry[71] = 1;
    // With the carry set, the shown note is one above the stored one, so choosing 75 stores 74.
    mapping::writeNote(edited.tuning(false), 71, 75, -2);
    EXPECT_EQ(edited.entries[71].note, 74);
    EXPECT_EQ(fractionOf(edited.entries[71]), 16000);

    // Moved to the lowest note with negative cents: 0 cents there.
    mapping::writeNote(edited.tuning(false), 71, 0, -2);
    EXPECT_EQ(edited.entries[71].note, 0);
    EXPECT_EQ(fractionOf(edited.entries[71]), 0);
    EXPECT_EQ(edited.carry[71], 0);
}

TEST(TuningSliderMapping, SlotsShowPageNotesAndTheLastPageEndsAt127)
{
    // Scale slots are page * 12 + slot, so page 5 slot 0 is 60 and page 10 slot 7 is 127. Slots
    // past 127 give -1.
    EXPECT_EQ(mapping::entryOfSlot(false, 5, 0), 60);
    EXPECT_EQ(mapping::entryOfSlot(false, 0, 11), 11);
    EXPECT_EQ(mapping::entryOfSlot(false, 10, 7), 127);
    for (int slot = 8; slot < 12; ++slot)
        EXPECT_EQ(mapping::entryOfSlot(false, 10, slot), -1) << slot;
    for (int slot = 0; slot < 12; ++slot)
        EXPECT_EQ(mapping::entryOfSlot(true, 10, slot), slot) << "octaves ignore the page";
}
