/*
 * Pure helpers for the preset window: the row count, the row text and the drag description.
 */
#include "ui/presetwindow/PresetProgramRows.h"

#include "data/PresetData.h"

namespace x58316_ui
{
int presetProgramRowCount(int numOfProg)
{
    // For example, numOfProg 12 gives 12 rows, while 0, -3 or 150 give numPrograms rows.
    if (numOfProg >= 1 && numOfProg <= x58316_data::PresetData::numPrograms)
        return numOfProg;
    return x58316_data::PresetData::numPrograms;
}

juce::String presetProgramRowText(int programIndex, const std::string& programName)
{
    // For example, index 6 with the name "Pad" gives "[007] Pad".
    return juce::String::formatted("[%03d] ", programIndex + 1) + juce::String(programName);
}

juce::var makePresetDataDragDescription(const std::vector<int>& codes)
{
    juce::Array<juce::var> items;
    for (const int code : codes)
        items.add(code);
    // The result is a two-element array: the tag string first, then the array of codes.
    juce::Array<juce::var> description;
    description.add("PresetDataDragItem");
    description.add(items);
    return description;
}
} // namespace x58316_ui
