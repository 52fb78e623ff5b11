/*
 * Turns the current program's source, index and name into the header's two display lines.
 */
#include "ui/ProgramDisplayLines.h"

#include "data/CurrentProgramData.h"

namespace ui
{
ProgramDisplayLines ProgramDisplayLines::describe(const x58316_data::CurrentProgramData& current)
{
    using x58316_data::CurrentProgramData;
    if (current.source == CurrentProgramData::sourceNone)
        return { "Prog ---", juce::String::repeatedString("-", 16) };

    const juce::String kind = current.source == CurrentProgramData::sourcePreset ? "Preset" : "Prog";
    // The index is shown one-based and zero-padded to three digits, so index 41 gives "Prog 042".
    // Any source other than preset is labelled "Prog".
    return { kind + juce::String::formatted(" %03d", current.programIndex + 1),
             juce::String(current.getProgram().getProgramName()).trim() };
}
} // namespace ui
