/*
 * Table-driven checks of the pure helpers behind the preset window: placing it from stored
 * geometry, counting and labelling program rows, building drag descriptions from program codes,
 * and choosing a preset program. Placement cases pass stored x, y, width and height with a display
 * list to PresetWindowPlacement::fromStored, then compare the centred flag, the bounds and whether
 * stored numbers were limited. The choice tests run on a LibraryEditFixture whose preset library
 * has two presets, and count the programs the fixture records as handed over.
 */
#include <gtest/gtest.h>

#include <limits>

#include "support/LibraryEditFixture.h"
#include "ui/PresetDataDragItem.h"
#include "ui/PresetProgramCode.h"
#include "ui/presetwindow/PresetProgramChoice.h"
#include "ui/presetwindow/PresetProgramRows.h"
#include "ui/presetwindow/PresetWindowPlacement.h"

using x58316_data::CurrentProgramData;
using x58316_ui::PresetWindowPlacement;

TEST(PresetWindowPlacement, UsesTheStoredGeometryWithItsMinimumOrCentresWithoutAPosition)
{
    const juce::Array<juce::Rectangle<int>> screen { juce::Rectangle<int>(0, 0, 1600, 1200) };
    // Traced from the rows below: a width or height under 100 is raised to 100. A window stored at
    // 5000, 4000 with size 250 x 500 is pulled back to 1350, 700, so its right and bottom edges
    // meet the 1600 x 1200 display. An x or y of -1 leaves the window centred.
    const struct
    {
        const char* what;
        int x, y, width, height;
        bool centred;
        juce::Rectangle<int> bounds;
    } cases[] = {
        { "stored", 40, 50, 320, 600, false, { 40, 50, 320, 600 } },
        { "too narrow", 40, 50, 80, 300, false, { 40, 50, 100, 300 } },
        { "too small both ways", 0, 0, 3, -20, false, { 0, 0, 100, 100 } },
        { "stored off the screen", 5000, 4000, 250, 500, false, { 1350, 700, 250, 500 } },
        { "no position", -1, -1, 250, 500, true, { 0, 0, 250, 500 } },
        { "only x stored", 40, -1, 250, 500, true, { 0, 0, 250, 500 } },
        { "first run, tiny stored size", -1, -1, 50, 60, true, { 0, 0, 100, 100 } },
    };
    for (const auto& c : cases)
    {
        const auto placement = PresetWindowPlacement::fromStored(c.x, c.y, c.width, c.height, screen);
        EXPECT_EQ(placement.centred, c.centred) << c.what;
        // Where a centred window lies is the desktop's business: only its size counts.
        const auto bounds = c.centred ? placement.bounds.withZeroOrigin() : placement.bounds;
        EXPECT_EQ(bounds, c.bounds) << c.what;
    }
}

TEST(PresetWindowPlacement, NumbersEditedByHandAreLimitedToTheDisplaysAndSaidSo)
{
    // Sizes of 40000 and more once crashed the framework's drawing at every
    // start; positions near the int limit overflowed.
    const juce::Array<juce::Rectangle<int>> screen { juce::Rectangle<int>(0, 0, 1600, 1200) };
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    // Sizes above the display are cut to 1600 x 1200, and positions past it are pulled back as in
    // the first test. A size of INT_MIN ends at the minimum of 100, and x and y of INT_MIN give a
    // centred window. In each of these cases storedNumbersLimited is true, and only the untouched
    // geometry leaves it false.
    const struct
    {
        const char* what;
        int x, y, width, height;
        bool centred;
        juce::Rectangle<int> bounds;
        bool limited;
    } cases[] = {
        { "as stored", 40, 50, 320, 600, false, { 40, 50, 320, 600 }, false },
        { "40000 wide and high", 40, 50, 40000, 40000, false, { 0, 0, 1600, 1200 }, true },
        { "the largest sizes", 40, 50, most, most, false, { 0, 0, 1600, 1200 }, true },
        { "the largest sizes, centred", -1, -1, most, most, true, { 0, 0, 1600, 1200 }, true },
        { "40000 high, centred", -1, -1, 250, 40000, true, { 0, 0, 250, 1200 }, true },
        { "the largest positions", most, most, 250, 500, false, { 1350, 700, 250, 500 }, true },
        { "the least positions", least, least, 250, 500, true, { 0, 0, 250, 500 }, true },
        { "the least sizes", 40, 50, least, least, false, { 40, 50, 100, 100 }, true },
    };
    for (const auto& c : cases)
    {
        const auto placement = PresetWindowPlacement::fromStored(c.x, c.y, c.width, c.height, screen);
        EXPECT_EQ(placement.centred, c.centred) << c.what;
        const auto bounds = c.centred ? placement.bounds.withZeroOrigin() : placement.bounds;
        EXPECT_EQ(bounds, c.bounds) << c.what;
        EXPECT_EQ(placement.storedNumbersLimited, c.limited) << c.what;
    }

    // Without any display known, sizes still stay within what the framework can draw.
    const auto alone = PresetWindowPlacement::fromStored(-1, -1, most, 40000, {});
    EXPECT_EQ(alone.bounds.withZeroOrigin(), juce::Rectangle<int>(0, 0, 8192, 8192));
}

TEST(PresetProgramRows, ShowNumOfProgRowsOrAllHundredWhenTheCountIsOutOfRange)
{
    // A count from 1 to 100 gives that many rows; zero, negative and larger counts all fall back
    // to 100.
    const struct
    {
        int numOfProg, rows;
    } cases[] = { { 8, 8 }, { 1, 1 }, { 100, 100 }, { 0, 100 }, { -3, 100 }, { 101, 100 }, { 1 << 30, 100 } };
    for (const auto& c : cases)
        EXPECT_EQ(x58316_ui::presetProgramRowCount(c.numOfProg), c.rows) << c.numOfProg;
}

TEST(PresetProgramRows, ARowIsTheBracketedNumberASpaceAndTheName)
{
    // The index is zero-based and shown one-based in three digits, so 0 becomes [001] and 99
    // becomes [100]. An empty name still keeps the space.
    EXPECT_EQ(x58316_ui::presetProgramRowText(0, "Bass Warm"), "[001] Bass Warm");
    EXPECT_EQ(x58316_ui::presetProgramRowText(7, "Lead"), "[008] Lead");
    EXPECT_EQ(x58316_ui::presetProgramRowText(99, ""), "[100] ");
}

TEST(PresetProgramRows, TheDragDescriptionCarriesTheCodesWhateverThePresetIndex)
{
    // make puts its first argument above the low ten bits: make(0, 5) is plain 5 and make(70, 99)
    // is (70 << 10) | 99. The description keeps each code as it is, in the given order, as an
    // array in its second element.
    const std::vector<int> codes { ui::PresetProgramCode::make(0, 5), ui::PresetProgramCode::make(70, 99) };
    const auto description = x58316_ui::makePresetDataDragDescription(codes);
    ASSERT_TRUE(ui::PresetDataDragItem::isDescriptionOf("PresetDataDragItem", description));
    const auto* items = description[1].getArray();
    ASSERT_EQ(items->size(), 2);
    EXPECT_EQ((int) items->getReference(0), 5);
    EXPECT_EQ((int) items->getReference(1), (70 << 10) | 99);

    // An empty code list still yields a valid description, with an empty array.
    const auto none = x58316_ui::makePresetDataDragDescription({});
    ASSERT_TRUE(ui::PresetDataDragItem::isDescriptionOf("PresetDataDragItem", none));
    EXPECT_EQ(none[1].getArray()->size(), 0);
}

namespace
{
// Gives the data centre's preset library two presets so that index 1 exists. It names programs 6
// and 7 of preset 1 so that a hand-over can be matched by name.
class PresetProgramChoice : public testsupport::LibraryEditFixture
{
protected:
    void SetUp() override
    {
        LibraryEditFixture::SetUp();
        auto& presets = x58316_data::DataCenter::getInstance()->getPresetLibrary().presets;
        presets.resize(2);
        presets[1].getProgramData(6).setProgramName("Preset pad");
        presets[1].getProgramData(7).setProgramName("Preset lead");
    }

    static x58316_data::PresetData& preset() { return x58316_data::DataCenter::getInstance()->getPresetLibrary().presets[1]; }
};
} // namespace

TEST_F(PresetProgramChoice, MakesTheProgramCurrentOnceAndEmptiesTheTableSelection)
{
    // The choice must clear a table selection made beforehand.
    ui::SelectedProgramStatus::getInstance()->setSelection({ 3, 4 });
    auto* current = CurrentProgramData::getInstance();

    x58316_ui::choosePresetProgram(1, 6);
    EXPECT_EQ(current->source, CurrentProgramData::sourcePreset);
    EXPECT_EQ(current->presetIndex, 1);
    EXPECT_EQ(current->programIndex, 6);
    EXPECT_TRUE(ui::SelectedProgramStatus::getInstance()->getSelection().empty());
    // Exactly one program is handed over, with the name of preset 1's program 6.
    ASSERT_EQ(handOvers.programs.size(), 1u);
    EXPECT_EQ(handOvers.programs[0].getProgramName(), preset().getProgramData(6).getProgramName());

    // Choosing the program that is already current hands nothing over again.
    x58316_ui::choosePresetProgram(1, 6);
    EXPECT_EQ(handOvers.programs.size(), 1u);

    // The same program number in the library is another program.
    current->source = CurrentProgramData::sourceLibrary;
    x58316_ui::choosePresetProgram(1, 6);
    EXPECT_EQ(handOvers.programs.size(), 2u);

    // A different program of the same preset is handed over as the third entry.
    x58316_ui::choosePresetProgram(1, 7);
    ASSERT_EQ(handOvers.programs.size(), 3u);
    EXPECT_EQ(handOvers.programs[2].getProgramName(), preset().getProgramData(7).getProgramName());
}
