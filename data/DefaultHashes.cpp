/*
 * Each hash is a function-local static. The MD5 of the fixed bytes is computed on the first call,
 * and every later call returns a reference to the same string.
 */
#include "data/DefaultHashes.h"

#include "data/InitialProgramImage.h"
#include "data/Md5Hash.h"
#include "data/TuneOctData.h"
#include "data/TuneScaleData.h"

namespace x58316_data
{
const juce::String& initialProgramImageHash()
{
    static const juce::String hash = data::md5Hex(initProgramImage, programImageSize);
    return hash;
}

const juce::String& defaultTuneScaleHash()
{
    static const juce::String hash = data::md5Hex(defaultTuneScaleNotes, tuneScaleNotesSize);
    return hash;
}

const juce::String& defaultTuneOctHash()
{
    static const juce::String hash = data::md5Hex(defaultTuneOctNotes, tuneOctNotesSize);
    return hash;
}
} // namespace x58316_data
