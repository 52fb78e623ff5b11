/*
 * Computes user tuning notes from a parsed Scala scale. Each key's pitch in semitones comes either
 * through the keyboard map (mappedPitch) or from laying the degrees out in order (linearPitch). It
 * is then packed into a note of a seven-bit semitone and a fourteen-bit fraction. decideMapUse
 * picks the path, and both compute functions stop at the first key without a finite pitch.
 */
#include "file/ScalaTuning.h"

#include <cmath>
#include <cstdint>

namespace x58316_file
{
using file::ReadError;
using x58316_data::TuneNote;

namespace
{
constexpr int fractionSteps = 16384;

TuneNote makeNote(int semitone, int fraction)
{
    return { (uint8_t) (semitone & 0x7f), (uint8_t) ((fraction >> 7) & 0x7f), (uint8_t) (fraction & 0x7f) };
}

// Floor division and its remainder (0 to divisor - 1), so that keys below
// the middle note land in the octave below instead of before the table.
int64_t floorDivide(int64_t value, int64_t divisor)
{
    const int64_t quotient = value / divisor;
    // Example: -30 / 12 truncates to -2 and leaves a remainder, so the result is -3.
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// The pitch of one key through the map, or false when it has none.
bool mappedPitch(const ScalaScale& scale, const TuneMap& map, int64_t position, float& semitones)
{
    const int numDegrees = scale.getNumDegrees();
    const int64_t octave = floorDivide(position, map.size);
    // Both callers pass a positive size, so index lies within 0 to size - 1: position -30 with
    // size 12 gives octave -3 and index 6.
    const int64_t index = position - octave * map.size;
    if (index >= TuneMap::numEntries)
        return false;
    const int degree = map.entries[index];
    if (degree < 0 || degree >= numDegrees)
        return false;

    // For example, take a 12-entry map with a 2/1 period. Position 48 gives octave 4 and entry 0,
    // so the pitch is 48 semitones plus the offset plus that entry's degree.
    semitones = (float) octave * scale.getPitch(numDegrees) + map.offset + scale.getPitch(degree);
    return std::isfinite(semitones);
}

bool linearPitch(const ScalaScale& scale, int key, float& semitones)
{
    const int numDegrees = scale.getNumDegrees();
    // Callers reach this only with at least one degree. In a 7-degree scale, key 10 plays degree 3
    // one period up.
    semitones = (float) (key / numDegrees) * scale.getPitch(numDegrees) + scale.getPitch(key % numDegrees);
    return std::isfinite(semitones);
}
} // namespace

ScalaTuning::MapUse ScalaTuning::decideMapUse(const ScalaScale& scale, const TuneMap& map)
{
    if (map.size == 0)
        return MapUse::none;
    // The clipped degree count is compared, so a scale stating 600 degrees fits a map whose octave
    // degree is 512.
    return map.octaveDegree == scale.getNumDegrees() ? MapUse::applied : MapUse::doesNotFit;
}

ReadError ScalaTuning::computeUserScaleNotes(const ScalaScale& scale, const TuneMap& map,
                                             TuneNote (&notes)[x58316_data::tuneScaleNumNotes])
{
    const bool useMap = decideMapUse(scale, map) == MapUse::applied && map.size > 0;
    for (int key = 0; key < x58316_data::tuneScaleNumNotes; ++key)
    {
        float semitones = 0.0f;
        if (useMap)
        {
            if (key < map.firstNote || key > map.lastNote)
            {
                notes[key] = { 0, 0, 0 };
                continue;
            }
            // The key is shifted so that the map's middle note lands on position 60.
            if (!mappedPitch(scale, map, (int64_t) key - map.middleNote + 60, semitones))
                return ReadError::failedToImportScalaData;
        }
        else if (scale.getNumDegrees() <= 0)
        {
            notes[key] = { 0, 0, 0 };
            continue;
        }
        else if (!linearPitch(scale, key, semitones))
        {
            return ReadError::failedToImportScalaData;
        }
        notes[key] = toUserScaleNote(semitones);
    }
    return ReadError::noError;
}

ReadError ScalaTuning::computeUserOctaveNotes(const ScalaScale& scale, const TuneMap& map,
                                              TuneNote (&notes)[x58316_data::tuneOctNumNotes])
{
    const bool useMap = decideMapUse(scale, map) == MapUse::applied && map.size > 0;
    for (int k = 0; k < x58316_data::tuneOctNumNotes; ++k)
    {
        float semitones = 0.0f;
        if (useMap)
        {
            // Note k goes to position 60 - middle + k. With middle note 60, note 0 is entry 0 in
            // octave 0, so its pitch is the offset plus that degree.
            if (!mappedPitch(scale, map, (int64_t) 60 - map.middleNote + k, semitones))
                return ReadError::failedToImportScalaData;
        }
        else if (scale.getNumDegrees() <= 0)
        {
            notes[k] = { 0, 0, 0 };
            continue;
        }
        else if (!linearPitch(scale, k, semitones))
        {
            return ReadError::failedToImportScalaData;
        }
        notes[k] = toUserOctaveNote(semitones);
    }
    return ReadError::noError;
}

TuneNote ScalaTuning::toUserScaleNote(float semitones)
{
    float v = semitones;
    if (v < 0.0f)
        v = 0.0f;
    if (v >= 127.5f)
        v = 127.49f;
    const int semitone = (int) v;
    // Example: 60.25 gives semitone 60 and fraction 4096, stored as bytes 60, 32 and 0.
    int fraction = juce::jmin(fractionSteps - 1, (int) ((v - (float) semitone) * (float) fractionSteps));
    if (semitone == 127 && fraction == fractionSteps - 1)
        fraction = fractionSteps - 2;
    return makeNote(semitone, fraction);
}

TuneNote ScalaTuning::toUserOctaveNote(float semitones)
{
    float v = semitones;
    if (v < -12.5f)
        v = -12.5f;
    if (v >= 23.5f)
        v = 23.49f;
    const int whole = (int) v; // toward zero
    int fraction = (int) ((v - (float) whole) * (float) fractionSteps);
    int semitone = whole;
    // Truncation toward zero leaves a negative remainder for negative pitches, so a semitone is
    // borrowed. For example, -0.25 becomes semitone -1 with fraction 12288, and makeNote stores
    // the -1 as 127.
    if (fraction < 0)
    {
        semitone = whole - 1;
        fraction += fractionSteps;
    }
    fraction = juce::jmin(fractionSteps - 1, fraction);
    return makeNote(semitone, fraction);
}
} // namespace x58316_file
