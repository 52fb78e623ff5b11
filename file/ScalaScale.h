#pragma once

#include <juce_core/juce_core.h>

#include "file/ReadError.h"

namespace x58316_file
{
// The pitches of a Scala scale file (".scl"), in semitones above degree 0.
//
// The file holds comment lines beginning with "!", a description line, the
// number of pitches and the pitches, one per line, as cents (with a point,
// "701.955"), as a ratio ("3/2") or as a whole number ("2", the ratio 2/1).
// The rest of a line after its value is ignored.
class ScalaScale
{
public:
    static constexpr int maximumDegrees = 512;

    virtual ~ScalaScale() = default;

    // Reads the scale text. failedToImportScalaData when the input ends
    // before the description or the count, a pitch is malformed ("1-2",
    // "1.2.3", "3/2/1"), cannot be a pitch (0, the ratio 0/1, too large for
    // a number) or when there are fewer pitches than the count. The scale
    // is changed only on success.
    file::ReadError read(juce::InputStream& input);

    // The count as the file states it (at least 0).
    int getStatedCount() const { return statedCount; }

    // n: the count limited to maximumDegrees; degrees 0 to n - 1 and the
    // period, degree n.
    int getNumDegrees() const { return juce::jmin(statedCount, maximumDegrees); }

    // P(k): 0 for degree 0, otherwise the k-th pitch of the file (the last
    // one, P(n), being the period). k must lie within 0 to n.
    float getPitch(int degree) const { return degree <= 0 ? 0.0f : pitches[degree - 1]; }

    // Pitch k of the file, k from 1.
    const float* getPitches() const { return pitches; }

private:
    int statedCount = 0;
    float pitches[maximumDegrees] = {};
};
} // namespace x58316_file
