/*
 * Checks the text helpers behind the note sliders: formatting a value as a note name in
 * note-number or octave-offset mode, choosing decimal places from a slider interval, and reading
 * typed note names back into values.
 */
#include <gtest/gtest.h>

#include "ui/tuningeditor/TuningSliderText.h"

TEST(TuningSliderText, NoteNamesInBothModes)
{
    struct Case
    {
        double value;
        int mode;
        const char* text;
    };
    // In note-number mode naturals get a space before the octave, fractions are dropped (60.9
    // shows as C 4) and values are clamped to 0..127. In octave-offset mode the first character is
    // the sign: minus below 0, a space for 0 to 11 and plus from 12. Values outside -12..23 show
    // the nearest end.
    const Case cases[] = {
        { 60, TuningEditor::noteNumberText, "C 4" },    { 61, TuningEditor::noteNumberText, "C#4" },
        { 0, TuningEditor::noteNumberText, "C -1" },    { 127, TuningEditor::noteNumberText, "G 9" },
        { 60.9, TuningEditor::noteNumberText, "C 4" },  { 128, TuningEditor::noteNumberText, "G 9" },
        { -3, TuningEditor::noteNumberText, "C -1" },   { 11, TuningEditor::noteNumberText, "B -1" },
        { -12, TuningEditor::octaveOffsetText, "-C " }, { -1, TuningEditor::octaveOffsetText, "-B " },
        { 0, TuningEditor::octaveOffsetText, " C " },   { 1, TuningEditor::octaveOffsetText, " C#" },
        { 11, TuningEditor::octaveOffsetText, " B " },  { 12, TuningEditor::octaveOffsetText, "+C " },
        { 23, TuningEditor::octaveOffsetText, "+B " },  { 30, TuningEditor::octaveOffsetText, "+B " },
        { -40, TuningEditor::octaveOffsetText, "-C " },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TuningEditor::noteTextFromValue(c.value, c.mode), juce::String(c.text))
            << c.value << " mode " << c.mode;
}

TEST(TuningSliderText, DecimalPlacesFollowTheInterval)
{
    // A zero interval gives 7 places, as does 1e-7, and the sign is ignored, so -0.5 gives 1.
    const std::pair<double, int> cases[] = { { 1.0, 0 }, { 0.0, 7 }, { 0.1, 1 }, { 0.25, 2 },
                                             { 10.0, 0 }, { -0.5, 1 }, { 0.0000001, 7 } };
    for (const auto& [interval, places] : cases)
        EXPECT_EQ(TuningEditor::decimalPlacesForInterval(interval), places) << interval;
}

// A sharp raises C, D, F, G and A only: E and B have no black key above
// them, so typed E# and B# are read as E and B.
TEST(TuningSliderText, TypedSharpsOfEAndBStayOnTheirNote)
{
    struct Case
    {
        const char* text;
        int mode;
        double value;
    };
    // The sharp may also come before the letter, and "B#9", read as B9 = 131, is clamped to 127.
    // In octave mode a sign adds or takes away 12: "-E#" is 4 - 12 = -8.
    const Case cases[] = {
        { "E#4", TuningEditor::noteNumberText, 64 },   { "B#4", TuningEditor::noteNumberText, 71 },
        { "e#4", TuningEditor::noteNumberText, 64 },   { "#B4", TuningEditor::noteNumberText, 71 },
        { "E#-1", TuningEditor::noteNumberText, 4 },   { "B#9", TuningEditor::noteNumberText, 127 },
        { "F#4", TuningEditor::noteNumberText, 66 },   { "C#4", TuningEditor::noteNumberText, 61 },
        { "E#", TuningEditor::octaveOffsetText, 4 },   { "B#", TuningEditor::octaveOffsetText, 11 },
        { "+B#", TuningEditor::octaveOffsetText, 23 }, { "-E#", TuningEditor::octaveOffsetText, -8 },
        { "+E#", TuningEditor::octaveOffsetText, 16 }, { "-B#", TuningEditor::octaveOffsetText, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TuningEditor::valueFromNoteText(c.text, c.mode), c.value) << c.text << " mode " << c.mode;
}
