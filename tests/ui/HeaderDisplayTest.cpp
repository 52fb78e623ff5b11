/*
 * Checks ProgramDisplayLines::describe, which turns the current program's source, preset index and
 * program index into a kind-and-number line and a trimmed name line. linesFor writes the three
 * fields into the CurrentProgramData singleton and describes it, so each case overwrites the state
 * of the case before it.
 */
#include <gtest/gtest.h>

#include "support/LibraryEditFixture.h"
#include "ui/ProgramDisplayLines.h"

using x58316_data::CurrentProgramData;

namespace
{
class HeaderDisplayLines : public testsupport::LibraryEditFixture
{
protected:
    static x58316_data::PresetLibrary& presets() { return x58316_data::DataCenter::getInstance()->getPresetLibrary(); }

    static ui::ProgramDisplayLines linesFor(int source, int presetIndex, int programIndex)
    {
        auto* current = CurrentProgramData::getInstance();
        current->source = source;
        current->presetIndex = presetIndex;
        current->programIndex = programIndex;
        return ui::ProgramDisplayLines::describe(*current);
    }
};
} // namespace

TEST_F(HeaderDisplayLines, NameTheKindAndNumberOfTheCurrentProgramAndItsTrimmedName)
{
    library().getProgramData(41).setProgramName("  Bass 42   ");
    library().getProgramData(0).setProgramName("Init");
    // Resizing to three makes preset index 2 exist, so the names set on it have a target.
    presets().presets.resize(3);
    presets().presets[2].getProgramData(6).setProgramName(" Pad 7");
    presets().presets[2].getProgramData(99).setProgramName("Last");
    // A name of blanks only is expected to trim to an empty second line.
    library().getProgramData(5).setProgramName("            "); // 12 blanks

    const struct
    {
        int source, presetIndex, programIndex;
        const char* first;
        const char* second;
    } cases[] = {
        { 1, -1, 41, "Prog 042", "Bass 42" },
        { 1, -1, 0, "Prog 001", "Init" },
        { 2, 2, 6, "Preset 007", "Pad 7" },
        { 2, 2, 99, "Preset 100", "Last" },
        { 1, -1, 5, "Prog 006", "" },
        { 0, -1, -1, "Prog ---", "----------------" },
    };
    // Numbers show the program index plus one in three digits: 41 becomes 042 and 99 becomes 100,
    // while the source-0 case shows placeholders.
    for (const auto& c : cases)
    {
        const auto lines = linesFor(c.source, c.presetIndex, c.programIndex);
        EXPECT_EQ(lines.first, c.first) << c.source << " " << c.programIndex;
        EXPECT_EQ(lines.second, c.second) << c.source << " " << c.programIndex;
    }
}
