#pragma once

#include <juce_core/juce_core.h>

namespace x58316_data
{
class CurrentProgramData;
}

namespace ui
{
// What the header's display shows for the current program: "Prog 042" or
// "Preset 007" and the trimmed name, or "Prog ---" and 16 hyphens when no
// program is current.
struct ProgramDisplayLines
{
    juce::String first;
    juce::String second;

    static ProgramDisplayLines describe(const x58316_data::CurrentProgramData& current);
};
} // namespace ui
