/*
 * Builds, at compile time, the note tables of the 23 factory scales, giving each of 128 keys a
 * semitone and a 14-bit fraction split into two 7-bit bytes. Templates 0 to 7 add a
 * per-pitch-class shift and fraction to the key's own pitch. The rest start from equal temperament
 * or the highest note, then overwrite key ranges with a repeating degree pattern, a literal list
 * or a computed run. The result is reached through a reference to a constexpr table, so static
 * initialisation order does not matter.
 */
#include "data/TuningTemplates.h"

namespace x58316_data
{
// Listed in template index order: entry i names tuningTemplates[i].
const char* const tuningTemplateNames[numTuningTemplates] = {
    "Equal Temp", "Pure Major", "Pure Minor", "Pythagorean", "Werckmeister", "Kirnberger",
    "Slendro", "Pelog", "Ionian", "Dorian", "Aeolian", "Major Penta",
    "Minor Penta", "Reverse", "QZV001", "QZV002", "QZV003", "QZV004",
    "QZV005", "QZV006", "QJ001", "QJ002", "QJ003",
};

namespace
{
// A tuning entry as written in the tables below: a semitone (an absolute
// note, or the shift of a scale degree) and the two 7-bit halves of a 14-bit
// fraction of a semitone.
struct Entry
{
    int semitone;
    int centH;
    int centL;
};

// Casts each value to uint8_t without a range check.
constexpr TuneNote makeNote(int note, int centH, int centL)
{
    return TuneNote { (uint8_t) note, (uint8_t) centH, (uint8_t) centL };
}

// Fills the keys that QZV001 and QZV003 leave outside their ranges.
constexpr TuneNote highestNote = { 127, 127, 127 };

// Templates 0 to 7 repeat every octave: key k gets {k + shift, H, L} from the
// column of its pitch class (C first).
constexpr Entry octavePeriodicTemplates[8][12] = {
    { // Equal Temp
        { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 },
        { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } },
    { // Pure Major
        { 0, 0, 0 }, { -1, 89, 77 }, { 0, 5, 15 }, { 0, 19, 26 }, { -1, 110, 10 }, { -1, 125, 56 },
        { -1, 87, 5 }, { 0, 2, 72 }, { -1, 92, 20 }, { -1, 107, 67 }, { 0, 21, 97 }, { -1, 112, 82 } },
    { // Pure Minor
        { 0, 0, 0 }, { 0, 42, 31 }, { 0, 5, 15 }, { 0, 20, 61 }, { -1, 110, 10 }, { -1, 125, 56 },
        { 0, 39, 87 }, { 0, 2, 72 }, { 0, 17, 118 }, { -1, 107, 67 }, { 0, 23, 5 }, { -1, 112, 82 } },
    { // Pythagorean
        { 0, 0, 0 }, { 0, 17, 66 }, { 0, 5, 1 }, { -1, 120, 63 }, { 0, 10, 1 }, { -1, 125, 64 },
        { 0, 15, 2 }, { 0, 2, 64 }, { 0, 20, 2 }, { 0, 7, 65 }, { -1, 122, 127 }, { 0, 12, 66 } },
    { // Werckmeister
        { 0, 0, 0 }, { -1, 115, 62 }, { -1, 117, 127 }, { -1, 120, 63 }, { -1, 115, 62 }, { -1, 125, 64 },
        { -1, 112, 126 }, { -1, 122, 127 }, { -1, 117, 127 }, { -1, 112, 126 }, { -1, 122, 127 }, { -1, 117, 127 } },
    { // Kirnberger
        { 0, 0, 0 }, { -1, 115, 62 }, { -1, 119, 31 }, { -1, 120, 63 }, { -1, 110, 62 }, { -1, 125, 64 },
        { -1, 115, 62 }, { -1, 123, 79 }, { -1, 117, 127 }, { -1, 114, 110 }, { -1, 122, 127 }, { -1, 112, 126 } },
    { // Slendro
        { 0, 0, 0 }, { 0, 0, 0 }, { 0, 80, 82 }, { 0, 0, 0 }, { 0, 0, 0 }, { -1, 107, 67 },
        { 0, 0, 0 }, { 0, 49, 118 }, { 0, 0, 0 }, { 0, 96, 0 }, { 0, 0, 0 }, { 0, 0, 0 } },
    { // Pelog
        { 0, 0, 0 }, { 0, 0, 0 }, { -1, 85, 97 }, { 0, 0, 0 }, { 0, 15, 46 }, { 0, 47, 46 },
        { 0, 0, 0 }, { -1, 106, 31 }, { 0, 0, 0 }, { 0, 44, 102 }, { 0, 0, 0 }, { 0, 0, 0 } },
};

// Each degree list holds the semitone offsets of one scale octave from its first degree. With zero
// fractions they give equal-tempered pitches.
constexpr Entry ionianDegrees[] = { { 0, 0, 0 }, { 2, 0, 0 }, { 4, 0, 0 }, { 5, 0, 0 }, { 7, 0, 0 }, { 9, 0, 0 }, { 11, 0, 0 } };
constexpr Entry dorianDegrees[] = { { 0, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 }, { 5, 0, 0 }, { 7, 0, 0 }, { 9, 0, 0 }, { 10, 0, 0 } };
constexpr Entry aeolianDegrees[] = { { 0, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 }, { 5, 0, 0 }, { 7, 0, 0 }, { 8, 0, 0 }, { 10, 0, 0 } };
constexpr Entry majorPentaDegrees[] = { { 0, 0, 0 }, { 2, 0, 0 }, { 4, 0, 0 }, { 7, 0, 0 }, { 9, 0, 0 } };
constexpr Entry minorPentaDegrees[] = { { 0, 0, 0 }, { 3, 0, 0 }, { 5, 0, 0 }, { 7, 0, 0 }, { 10, 0, 0 } };

// QZV001, keys 25 to 52, as they stand.
constexpr Entry qzv001Keys25To52[] = {
    { 0, 0, 0 }, { 3, 91, 55 }, { 4, 80, 59 }, { 45, 0, 0 }, { 45, 32, 0 }, { 45, 44, 102 },
    { 45, 62, 92 }, { 57, 64, 0 }, { 60, 121, 77 }, { 61, 72, 123 }, { 64, 103, 87 }, { 73, 113, 118 },
    { 76, 101, 15 }, { 76, 122, 113 }, { 77, 16, 82 }, { 77, 67, 108 }, { 77, 106, 31 }, { 79, 119, 5 },
    { 81, 106, 31 }, { 85, 80, 82 }, { 86, 106, 31 }, { 102, 0, 0 }, { 102, 12, 102 }, { 99, 21, 97 },
    { 40, 0, 0 }, { 45, 32, 117 }, { 46, 21, 121 }, { 47, 10, 124 },
};
// Degrees for QZV001's keys 53 to 98, where each 12 semitones span 7 keys.
constexpr Entry qzv001Degrees[] = {
    { 0, 0, 0 }, { 3, 91, 55 }, { 4, 80, 59 }, { 5, 69, 62 }, { 9, 32, 117 }, { 10, 21, 121 }, { 11, 10, 124 },
};
constexpr Entry qzv002Degrees[] = {
    { 0, 0, 0 }, { 0, 25, 77 }, { 0, 51, 26 }, { 0, 76, 102 }, { 6, 12, 102 }, { 6, 38, 51 }, { 6, 64, 0 },
};
constexpr Entry qzv003Degrees[] = {
    { 0, 0, 0 }, { 2, 5, 1 }, { 3, 110, 62 }, { 5, 115, 62 }, { 7, 2, 64 }, { 8, 107, 125 }, { 10, 112, 126 },
};
// With 11 degrees, QZV004's pattern advances 12 semitones every 11 keys.
constexpr Entry qzv004Degrees[] = {
    { 0, 0, 0 }, { 2, 39, 116 }, { 3, 20, 3 }, { 4, 44, 116 }, { 4, 125, 64 }, { 5, 105, 79 },
    { 6, 22, 49 }, { 7, 2, 64 }, { 7, 83, 12 }, { 8, 107, 125 }, { 9, 88, 12 },
};

// QZV005 and QZV006 as the entries of keys 60 upwards, one octave of each.
constexpr Entry qzv005Keys60Up[] = {
    { 60, 0, 0 }, { 61, 105, 61 }, { 62, 5, 1 }, { 62, 39, 116 }, { 62, 85, 76 }, { 63, 20, 3 },
    { 63, 76, 16 }, { 63, 110, 62 }, { 64, 125, 64 }, { 65, 65, 88 }, { 65, 105, 79 }, { 66, 22, 49 },
    { 66, 62, 40 }, { 67, 2, 64 }, { 68, 17, 66 }, { 68, 51, 112 }, { 68, 107, 125 }, { 69, 42, 52 },
    { 69, 88, 12 }, { 69, 122, 127 }, { 70, 22, 67 }, { 70, 63, 24 },
};
// QZV006 places 28 keys in each 12 semitones and QZV005 places 22, the lengths of their lists.
constexpr Entry qzv006Keys60Up[] = {
    { 60, 0, 0 }, { 61, 83, 26 }, { 61, 105, 61 }, { 62, 5, 1 }, { 62, 39, 116 }, { 62, 85, 76 },
    { 63, 20, 3 }, { 63, 60, 87 }, { 63, 110, 62 }, { 64, 22, 53 }, { 64, 44, 116 }, { 64, 125, 64 },
    { 65, 65, 88 }, { 65, 105, 79 }, { 66, 22, 49 }, { 66, 62, 40 }, { 67, 2, 64 }, { 67, 83, 12 },
    { 67, 105, 75 }, { 68, 17, 66 }, { 68, 67, 41 }, { 68, 107, 125 }, { 69, 42, 52 }, { 69, 88, 12 },
    { 69, 122, 127 }, { 70, 22, 67 }, { 70, 44, 102 }, { 70, 63, 24 },
};

// QJ001, the pitches of keys 25 to 108 as they stand (some pitches occur
// twice, others not at all).
constexpr int qj001Keys25To108[] = {
    37, 50, 63, 76, 89, 102, 43, 44, 57, 70, 83, 84, 85, 26, 39, 52,
    65, 78, 91, 104, 33, 46, 59, 60, 73, 86, 99, 28, 41, 54, 67, 80,
    93, 106, 35, 36, 49, 62, 75, 88, 101, 30, 43, 56, 69, 82, 95, 96,
    25, 38, 51, 64, 77, 90, 103, 32, 45, 58, 71, 72, 85, 98, 27, 40,
    53, 66, 79, 92, 105, 34, 47, 48, 61, 74, 87, 100, 29, 42, 55, 68,
    81, 94, 107, 24,
};

// QJ002, keys 24 to 108.
constexpr Entry qj002Keys24To108[] = {
    { 31, 0, 0 }, { 24, 6, 51 }, { 26, 121, 77 }, { 26, 3, 108 }, { 33, 115, 26 }, { 29, 6, 51 },
    { 36, 0, 0 }, { 31, 0, 0 }, { 34, 6, 51 }, { 25, 121, 77 }, { 31, 3, 108 }, { 39, 19, 26 },
    { 35, 121, 77 }, { 38, 0, 0 }, { 34, 0, 0 }, { 43, 0, 0 }, { 39, 0, 0 }, { 41, 19, 26 },
    { 50, 3, 108 }, { 43, 0, 0 }, { 46, 19, 26 }, { 40, 121, 77 }, { 43, 0, 0 }, { 48, 0, 0 },
    { 48, 0, 0 }, { 50, 0, 0 }, { 46, 6, 51 }, { 51, 0, 0 }, { 50, 108, 102 }, { 53, 0, 0 },
    { 54, 121, 77 }, { 60, 0, 0 }, { 52, 108, 102 }, { 58, 0, 0 }, { 69, 115, 26 }, { 60, 0, 0 },
    { 35, 121, 77 }, { 62, 0, 0 }, { 55, 19, 26 }, { 65, 0, 0 }, { 62, 121, 77 }, { 65, 12, 102 },
    { 64, 121, 77 }, { 67, 0, 0 }, { 71, 121, 77 }, { 70, 0, 0 }, { 70, 19, 26 }, { 62, 108, 102 },
    { 72, 3, 108 }, { 71, 108, 102 }, { 74, 0, 0 }, { 75, 0, 0 }, { 77, 0, 0 }, { 85, 115, 26 },
    { 77, 6, 51 }, { 79, 0, 0 }, { 80, 0, 0 }, { 82, 6, 51 }, { 87, 0, 0 }, { 81, 108, 102 },
    { 84, 0, 0 }, { 85, 124, 20 }, { 86, 6, 51 }, { 87, 0, 0 }, { 86, 19, 26 }, { 89, 0, 0 },
    { 90, 121, 77 }, { 89, 19, 26 }, { 91, 0, 0 }, { 94, 0, 0 }, { 96, 6, 51 }, { 93, 108, 102 },
    { 96, 3, 108 }, { 95, 108, 102 }, { 98, 0, 0 }, { 99, 0, 0 }, { 101, 0, 0 }, { 97, 108, 102 },
    { 101, 3, 108 }, { 103, 0, 0 }, { 106, 0, 0 }, { 102, 108, 102 }, { 106, 3, 108 }, { 108, 0, 0 },
    { 107, 108, 102 },
};

// Wraps the 2-D array so a constexpr function can build it and return it by value.
struct TemplateTable
{
    TuneNote notes[numTuningTemplates][tuneScaleNumNotes];
};

// Division and remainder rounding towards minus infinity, so keys below a
// pattern's start key fall into the octaves below it.
constexpr int floorDivide(int a, int b)
{
    // Example: floorDivide(-1, 7) is 0 by C++ truncation, minus 1 because the remainder is nonzero
    // and the signs differ, giving -1. floorModulo(-1, 7) is then -1 + 7 = 6, the last of 7
    // degrees.
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

constexpr int floorModulo(int a, int b)
{
    return a - b * floorDivide(a, b);
}

// Gives each key in the inclusive range its own pitch with no fraction.
constexpr void fillEqualTempered(TuneNote (&notes)[tuneScaleNumNotes], int firstKey, int lastKey)
{
    for (int key = firstKey; key <= lastKey; ++key)
        notes[key] = makeNote(key, 0, 0);
}

constexpr void fillHighest(TuneNote (&notes)[tuneScaleNumNotes], int firstKey, int lastKey)
{
    for (int key = firstKey; key <= lastKey; ++key)
        notes[key] = highestNote;
}

// The pattern rule: from startKey on, n degrees per 12 semitones, startKey
// sounding startPitch.
template <int n>
constexpr void fillPattern(TuneNote (&notes)[tuneScaleNumNotes], int firstKey, int lastKey, int startKey,
                           int startPitch, const Entry (&degrees)[n])
{
    // The distance from startKey picks degree distance mod n and adds 12 semitones per whole
    // pattern. Example for Ionian from key 25: key 32 is distance 7, degree 0, pitch 12. Key 99 is
    // distance 74, 10 patterns plus degree 4, pitch 120 + 7 = 127.
    for (int key = firstKey; key <= lastKey; ++key)
    {
        const int distance = key - startKey;
        const auto& degree = degrees[floorModulo(distance, n)];
        notes[key] = makeNote(startPitch + 12 * floorDivide(distance, n) + degree.semitone, degree.centH,
                              degree.centL);
    }
}

// Copies n entries to consecutive keys from firstKey, using each semitone as an absolute pitch.
// The static_asserts below check the lengths of the longer lists.
template <int n>
constexpr void fillList(TuneNote (&notes)[tuneScaleNumNotes], int firstKey, const Entry (&entries)[n])
{
    for (int i = 0; i < n; ++i)
        notes[firstKey + i] = makeNote(entries[i].semitone, entries[i].centH, entries[i].centL);
}

constexpr TemplateTable makeTuningTemplates()
{
    // The table is zero-initialised, and the steps below then write all 128 keys of every
    // template.
    TemplateTable table {};
    auto& t = table.notes;

    // Key k takes column k % 12. Every shift in these tables is 0 or -1 and column 0 never shifts,
    // so key + shift stays within 0 to 127. Example: Pure Major key 13 (column 1, shift -1) sounds
    // pitch 12 with fraction bytes 89 and 77.
    for (int index = 0; index < 8; ++index)
        for (int key = 0; key < tuneScaleNumNotes; ++key)
        {
            const auto& degree = octavePeriodicTemplates[index][key % 12];
            t[index][key] = makeNote(key + degree.semitone, degree.centH, degree.centL);
        }

    // Ionian, Dorian, Aeolian: 7 notes per octave from key 25 (pitch 0) to
    // key 99 (pitch 127).
    fillEqualTempered(t[8], 0, 127);
    // Keys below 25 and above 99 keep the equal-tempered notes written just before.
    fillPattern(t[8], 25, 99, 25, 0, ionianDegrees);
    fillEqualTempered(t[9], 0, 127);
    fillPattern(t[9], 25, 99, 25, 0, dorianDegrees);
    fillEqualTempered(t[10], 0, 127);
    fillPattern(t[10], 25, 99, 25, 0, aeolianDegrees);

    // Major and Minor Penta: 5 notes per octave from key 35 (pitch 0) to
    // key 88 (pitch 127).
    fillEqualTempered(t[11], 0, 127);
    // Key 88 is distance 53 from key 35: 10 patterns plus degree 3, pitch 120 + 7 = 127.
    fillPattern(t[11], 35, 88, 35, 0, majorPentaDegrees);
    fillEqualTempered(t[12], 0, 127);
    fillPattern(t[12], 35, 88, 35, 0, minorPentaDegrees);

    // Reverse.
    for (int key = 0; key <= 120; ++key)
        t[13][key] = makeNote(120 - key, 0, 0);
    // Keys up to 120 sound 120 - key (key 0 sounds 120, key 120 sounds 0). Keys 121 to 127 keep
    // their own pitch.
    fillEqualTempered(t[13], 121, 127);

    // QZV001.
    fillHighest(t[14], 0, 127);
    // Keys 0 to 24 and 99 to 127 keep the highest note. Keys 25 to 52 come from the literal list.
    fillList(t[14], 25, qzv001Keys25To52);
    // Key 53 sounds pitch 48. Key 98 is distance 45, 6 patterns plus degree 3, pitch 48 + 72 + 5 =
    // 125.
    fillPattern(t[14], 53, 98, 53, 48, qzv001Degrees);

    // QZV002.
    fillEqualTempered(t[15], 0, 127);
    fillPattern(t[15], 25, 101, 25, 0, qzv002Degrees);
    // These three keys are written after the pattern and so replace its values; the order of the
    // steps matters.
    t[15][48] = makeNote(36, 0, 0);
    t[15][49] = makeNote(36, 94, 92);
    t[15][51] = makeNote(42, 25, 77);

    // QZV003.
    fillHighest(t[16], 0, 127);
    fillPattern(t[16], 25, 99, 25, 0, qzv003Degrees);
    // Replaces one key of the pattern, which runs from key 25 to 99. The keys outside that range
    // keep the highest note.
    t[16][87] = makeNote(106, 112, 82);

    // QZV004.
    fillEqualTempered(t[17], 0, 127);
    // The pattern starts at key 5, which sounds pitch 0. Keys 0 to 4 and 124 to 127 keep equal
    // temperament.
    fillPattern(t[17], 5, 123, 5, 0, qzv004Degrees);

    // QZV005 and QZV006 cover every key, key 60 sounding pitch 60. Their
    // lists hold the pitches of keys 60 upwards, so the start pitch that the
    // degrees add to is 0.
    fillPattern(t[18], 0, 127, 60, 0, qzv005Keys60Up);
    fillPattern(t[19], 0, 127, 60, 0, qzv006Keys60Up);

    // QJ001.
    fillEqualTempered(t[20], 0, 127);
    // 84 pitches for keys 25 to 108, a length the static_assert below checks.
    for (int i = 0; i < (int) (sizeof(qj001Keys25To108) / sizeof(qj001Keys25To108[0])); ++i)
        t[20][25 + i] = makeNote(qj001Keys25To108[i], 0, 0);

    // QJ002.
    fillEqualTempered(t[21], 0, 127);
    // Keys 24 to 108 take QJ002's absolute entries, and the other keys stay equal-tempered.
    fillList(t[21], 24, qj002Keys24To108);

    // QJ003: one cent per key from 6657 cents at key 24, the fraction being
    // the nearest 1/16384 semitone.
    fillEqualTempered(t[22], 0, 127);
    for (int key = 24; key <= 108; ++key)
    {
        const int cents = 6657 + (key - 24);
        // Adding 50 before dividing rounds to the nearest step. Key 24: 6657 cents, remainder 57,
        // (57 × 16384 + 50) / 100 = 9339, stored as 9339 / 128 = 72 and 9339 % 128 = 123, giving
        // note {66, 72, 123}. The largest remainder, 99, gives 16220, below 16384, so both halves
        // fit in 7 bits.
        const int fraction = ((cents % 100) * 16384 + 50) / 100;
        t[22][key] = makeNote(cents / 100, fraction / 128, fraction % 128);
    }

    return table;
}

// Evaluated entirely at compile time.
constexpr TemplateTable templateTable = makeTuningTemplates();

// A list of the wrong length fails the build instead of writing the wrong keys.
static_assert(sizeof(qzv001Keys25To52) / sizeof(Entry) == 52 - 25 + 1, "QZV001 lists keys 25 to 52");
static_assert(sizeof(qj001Keys25To108) / sizeof(int) == 108 - 25 + 1, "QJ001 lists keys 25 to 108");
static_assert(sizeof(qj002Keys24To108) / sizeof(Entry) == 108 - 24 + 1, "QJ002 lists keys 24 to 108");
} // namespace

// Exposes the constexpr table through a reference, so every user sees it fully built.
const TuneNote (&tuningTemplates)[numTuningTemplates][tuneScaleNumNotes] = templateTable.notes;
} // namespace x58316_data
