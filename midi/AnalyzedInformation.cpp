/*
 * Builds analysis results, moving the payload in, and defines the shared empty Nothing result.
 */
#include "midi/AnalyzedInformation.h"

namespace x58316_midi
{
AnalyzedInformation::AnalyzedInformation(int kindToUse, int numberToUse, juce::MemoryBlock dataToUse)
    : kind(kindToUse), number(numberToUse), data(std::move(dataToUse))
{
}

const AnalyzedInformation nothingInformation { AnalyzedKind::Nothing, 0, {} };
} // namespace x58316_midi
