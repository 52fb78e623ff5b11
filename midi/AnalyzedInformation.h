#pragma once

#include <juce_core/juce_core.h>

#include "midi/AnalyzedKind.h"

namespace x58316_midi
{
// The outcome of analysing one received system-exclusive message: its kind,
// the program number or tuning slot it carries (else 0) and its decoded
// payload (else empty). A plain value, copied freely.
class AnalyzedInformation
{
public:
    AnalyzedInformation() = default;
    AnalyzedInformation(int kind, int number, juce::MemoryBlock data);
    virtual ~AnalyzedInformation() = default;

    AnalyzedInformation(const AnalyzedInformation&) = default;
    AnalyzedInformation& operator=(const AnalyzedInformation&) = default;
    AnalyzedInformation(AnalyzedInformation&&) = default;
    AnalyzedInformation& operator=(AnalyzedInformation&&) = default;

    int kind = AnalyzedKind::Nothing;
    int number = 0;
    juce::MemoryBlock data;
};

// {Nothing, 0, empty}: what foreign messages and time-outs yield.
extern const AnalyzedInformation nothingInformation;
} // namespace x58316_midi
