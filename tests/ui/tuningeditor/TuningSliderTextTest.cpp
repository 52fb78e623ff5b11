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
    const std::pair<double, int> cases[] = { { 1.0, 0 }, { 0.0, 7 }, { 0.1, 1 }, { 0.25, 2 },
                                             { 10.0, 0 }, { -0.5, 1 }, { 0.0000001, 7 } };
    for (const auto& [interval, places] : cases)
        EXPECT_EQ(TuningEditor::decimalPlacesForInterval(interval), places) << interval;
}
