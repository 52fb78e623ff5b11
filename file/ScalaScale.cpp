#include "file/ScalaScale.h"

#include <cmath>
#include <cstdint>

#include "file/ScalaCharacterReader.h"

namespace x58316_file
{
using file::ReadError;

namespace
{
constexpr float ln2 = 0.6931472f;


enum class Scan
{
    complete,      // a value was read
    endOfPitches,  // the input ended before a value
    malformed,
};

// One pitch value, read character by character as the format's lines allow.
class PitchValue
{
public:
    Scan read(ScalaCharacterReader& reader, bool& endedAtEndOfInput)
    {
        for (;;)
        {
            const int c = reader.next();
            if (ScalaCharacterReader::isBlank(c))
                continue;
            if (c == ScalaCharacterReader::endOfInput)
            {
                if (!hasDigits)
                    return Scan::endOfPitches;
                endedAtEndOfInput = true;
                return Scan::complete;
            }
            if (c == '-')
            {
                if (hasDigits || isDecimal || isRatio || isNegative)
                    return Scan::malformed;
                isNegative = true;
                continue;
            }
            if (c == '!')
            {
                reader.skipRestOfLine(c);
                if (hasDigits)
                    return Scan::complete;
                continue;
            }
            if (ScalaCharacterReader::isDigit(c))
            {
                addDigit(c - '0');
                continue;
            }
            if (c == '.')
            {
                if (isDecimal || isRatio)
                    return Scan::malformed;
                isDecimal = true;
                continue;
            }
            if (c == '/')
            {
                if (isRatio || isDecimal)
                    return Scan::malformed;
                isRatio = true;
                continue;
            }
            if (hasDigits)
            {
                // What follows a value on its line is a comment ("9/8 major 2nd").
                reader.skipRestOfLine(c);
                return Scan::complete;
            }
            // Anything else before the value (line ends included) is skipped.
        }
    }

    // Semitones above degree 0; not finite for what is no pitch.
    float toSemitones() const
    {
        float semitones = 0.0f;
        if (isRatio)
        {
            const float ratio = denominator == 0.0 ? (float) numerator : (float) numerator / (float) denominator;
            semitones = 12.0f * std::log(ratio) / ln2;
        }
        else if (isDecimal)
        {
            semitones = value / 100.0f;
        }
        else
        {
            semitones = 12.0f * std::log(value) / ln2;
        }
        return isNegative ? -semitones : semitones;
    }

private:
    void addDigit(int digit)
    {
        hasDigits = true;
        if (isRatio)
        {
            denominator = denominator * 10.0 + digit;
        }
        else if (isDecimal)
        {
            value += (float) digit * step;
            step /= 10.0f;
        }
        else
        {
            numerator = numerator * 10.0 + digit;
            value = value * 10.0f + (float) digit;
        }
    }

    bool isNegative = false;
    bool isRatio = false;
    bool isDecimal = false;
    bool hasDigits = false;
    double numerator = 0.0; // wide: a long digit run grows towards infinity, not round
    double denominator = 0.0;
    float value = 0.0f;
    float step = 0.1f;
};

// Comment lines, then the description line. False when the input ends first.
bool skipHeader(ScalaCharacterReader& reader)
{
    for (;;)
    {
        const int c = reader.next();
        if (c == ScalaCharacterReader::endOfInput)
            return false;
        reader.skipRestOfLine(c);
        if (c != '!')
            return true;
    }
}

} // namespace

ReadError ScalaScale::read(juce::InputStream& input)
{
    ScalaCharacterReader reader(input);
    if (!skipHeader(reader))
        return ReadError::failedToImportScalaData;

    // Counts beyond the int range are all the same here: at most 512 pitches
    // are read.
    int64_t count = 0;
    if (!reader.readIntegerLine(count, false))
        return ReadError::failedToImportScalaData;

    const int numDegrees = (int) juce::jmin(count, (int64_t) maximumDegrees);
    float read[maximumDegrees] = {};
    int numRead = 0;
    bool endedAtEndOfInput = false;
    while (numRead < numDegrees && !endedAtEndOfInput)
    {
        PitchValue value;
        const auto scan = value.read(reader, endedAtEndOfInput);
        if (scan == Scan::malformed)
            return ReadError::failedToImportScalaData;
        if (scan == Scan::endOfPitches)
            break;

        const float semitones = value.toSemitones();
        if (!std::isfinite(semitones))
            return ReadError::failedToImportScalaData;
        read[numRead++] = semitones;
    }
    if (numRead < numDegrees)
        return ReadError::failedToImportScalaData;

    statedCount = (int) count;
    std::copy(read, read + maximumDegrees, pitches);
    return ReadError::noError;
}
} // namespace x58316_file
