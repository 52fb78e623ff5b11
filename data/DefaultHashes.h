#pragma once

#include <juce_core/juce_core.h>

namespace x58316_data
{
// The hashes of the initial program image and of the equal-tempered user
// scale and user octave, computed once on first use. Resets copy these
// instead of hashing the same bytes again.
const juce::String& initialProgramImageHash();
const juce::String& defaultTuneScaleHash();
const juce::String& defaultTuneOctHash();
} // namespace x58316_data
