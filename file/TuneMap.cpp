/*
 * Parses a Scala keyboard map (".kbm"). It reads seven header values line by line through
 * ScalaCharacterReader, then up to numEntries mapping entries, and finally derives the offset in
 * semitones that the reference note and frequency imply. clear restores an identity map of size 0,
 * which the tuning code treats as no map. Values are stored as they are parsed, so fields read
 * before a failure keep what was read.
 */
#include "file/TuneMap.h"

#include <cmath>

#include "file/ScalaCharacterReader.h"

namespace x58316_file
{
using file::ReadError;

namespace
{
// The frequency: digits with one optional point.
bool readFrequency(ScalaCharacterReader& reader, float& frequency)
{
    float value = 0.0f;
    float step = 0.1f;
    bool hasDigits = false;
    bool isDecimal = false;
    for (;;)
    {
        const int c = reader.next();
        if (c == ScalaCharacterReader::endOfInput)
        {
            // Ending here fails even after digits, because the octave degree line must still
            // follow.
            frequency = value;
            return false;
        }
        if (ScalaCharacterReader::isBlank(c))
            continue;
        if (ScalaCharacterReader::isDigit(c))
        {
            hasDigits = true;
            if (isDecimal)
            {
                // Example: "440.5" gives 440 plus 5 * 0.1.
                value += (float) (c - '0') * step;
                step /= 10.0f;
            }
            else
            {
                value = value * 10.0f + (float) (c - '0');
            }
            continue;
        }
        if (c == '.')
        {
            if (isDecimal)
                return false;
            isDecimal = true;
            continue;
        }
        if (c == '!')
        {
            reader.skipRestOfLine(c);
            if (hasDigits)
                break;
            continue;
        }
        if (hasDigits)
            break;
    }
    frequency = value;
    return true;
}

enum class EntryScan
{
    stored,
    unmapped, // "x": the slot keeps its value and is not counted
    endOfInput,
};

EntryScan readEntry(ScalaCharacterReader& reader, int& entry)
{
    int64_t value = 0;
    bool hasDigits = false;
    for (;;)
    {
        const int c = reader.next();
        if (c == ScalaCharacterReader::endOfInput)
        {
            if (!hasDigits)
                return EntryScan::endOfInput;
            entry = (int) value;
            return EntryScan::stored;
        }
        if (ScalaCharacterReader::isBlank(c))
            continue;
        if (ScalaCharacterReader::isDigit(c))
        {
            hasDigits = true;
            // appendDigit holds the value at the int range, so the cast to int cannot overflow.
            value = ScalaCharacterReader::appendDigit(value, c);
            continue;
        }
        if (c == '!' || c == 'x' || c == 'X')
        {
            reader.skipRestOfLine(c);
            if (hasDigits)
                break;
            if (c == '!')
                continue;
            // A marker after digits, as in "5x", still stores 5; on its own it leaves the slot
            // unwritten.
            return EntryScan::unmapped;
        }
        if (hasDigits)
            break;
    }
    entry = (int) value;
    return EntryScan::stored;
}
} // namespace

void TuneMap::clear()
{
    size = 0;
    firstNote = 0;
    lastNote = 127;
    middleNote = 60;
    referenceNote = 69;
    frequency = 440.0f;
    octaveDegree = 12;
    offset = 0.0f;
    for (int i = 0; i < 128; ++i)
        entries[i] = i;
    fileName.clear();
}

ReadError TuneMap::read(juce::InputStream& input)
{
    // Fields are reset before parsing, so a map that fails on its first line keeps size 0 rather
    // than the previous size.
    size = 0;
    firstNote = lastNote = middleNote = 0;
    referenceNote = 0;
    frequency = 0.0f;
    octaveDegree = 0;

    ScalaCharacterReader reader(input);
    int64_t value = 0;
    const auto failed = ReadError::failedToImportMapData;

    if (!reader.readIntegerLine(value, false))
        return failed;
    size = (int) value;
    if (!reader.readIntegerLine(value, false))
        return failed;
    // Only the low byte is kept: a line reading 300 gives 44.
    firstNote = (uint8_t) (value & 0xff);
    if (!reader.readIntegerLine(value, false))
        return failed;
    lastNote = (uint8_t) (value & 0xff);
    if (!reader.readIntegerLine(value, false))
        return failed;
    middleNote = (uint8_t) (value & 0xff);
    // The reference note is the one header value that may be negative.
    if (!reader.readIntegerLine(value, true))
        return failed;
    referenceNote = (int) value;
    if (!readFrequency(reader, frequency))
        return failed;
    if (!reader.readIntegerLine(value, false))
        return failed;
    octaveDegree = (int) value;

    const int numToRead = juce::jmin(size, numEntries);
    int numStored = 0;
    if (size <= 0)
        entries[0] = 0;
    for (int slot = 0; slot < numToRead; ++slot)
    {
        const auto scan = readEntry(reader, entries[slot]);
        if (scan == EntryScan::endOfInput)
            break;
        if (scan == EntryScan::stored)
            ++numStored;
    }
    // Input that ends before numToRead entries are stored fails the map.
    if (numStored < numToRead)
        return failed;

    // A frequency of 0 would put every key infinitely low.
    if (!(frequency > 0.0f))
        return failed;
    // 0.30103 is log10 of 2, so this counts semitones from 440 Hz and adds how far the reference
    // lies below key 69. Reference 57 at 440 Hz gives 12, and reference 69 at 880 Hz also gives
    // 12.
    offset = 69.0f - (float) referenceNote + 12.0f * std::log10(frequency / 440.0f) / 0.30103f;
    if (!std::isfinite(offset))
        return failed;
    return ReadError::noError;
}
} // namespace x58316_file
