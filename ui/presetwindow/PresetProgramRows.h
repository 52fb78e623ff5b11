#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace x58316_ui
{
// The rows of one preset in the preset window: its NumOfProg programs, or
// all 100 when that number is not between 1 and 100.
int presetProgramRowCount(int numOfProg);

// A program row's text: the program number (index + 1) as "[%03d] ", then
// the program's name.
juce::String presetProgramRowText(int programIndex, const std::string& programName);

// The "PresetDataDragItem" description of the given preset program codes
// (none is allowed).
juce::var makePresetDataDragDescription(const std::vector<int>& codes);
} // namespace x58316_ui
