/*
 * Tests the var format that describes a drag: an array whose first element is the exact type name,
 * as a string, and whose second element is an array of items. PresetDataDragItem and
 * ProgramListDragItem each write their description with toVar, and fromDescription reads it back
 * only under the matching name. Program rows must be distinct whole numbers from 0 to 99, at most
 * a hundred of them; preset program codes combine a preset index and a program index, and the
 * preset index may be above 63.
 */
#include <gtest/gtest.h>

#include "ui/PresetDataDragItem.h"
#include "ui/PresetProgramCode.h"
#include "ui/ProgramListDragItem.h"

namespace
{
// Builds a var array from any mix of values, so each case can write a valid or a broken
// description by hand.
juce::var makeArray(std::initializer_list<juce::var> elements)
{
    juce::Array<juce::var> array;
    for (const auto& element : elements)
        array.add(element);
    return juce::var(array);
}
} // namespace

TEST(DragDescription, OnlyANamedArrayWithAnArrayOfItemsIsRecognised)
{
    const juce::var items = makeArray({ 1, 2, 3 });
    struct Case
    {
        const char* what;
        juce::var description;
        bool recognised;
    };
    // Elements after the item array are ignored, the name must match in case as well as spelling,
    // and an empty item array is still recognised.
    const Case cases[] = {
        { "name and items", makeArray({ "PresetDataDragItem", items }), true },
        { "empty item list", makeArray({ "PresetDataDragItem", makeArray({}) }), true },
        { "further elements are ignored", makeArray({ "PresetDataDragItem", items, 42 }), true },
        { "second element a number", makeArray({ "PresetDataDragItem", 5 }), false },
        { "second element a string", makeArray({ "PresetDataDragItem", "1,2" }), false },
        { "one element", makeArray({ "PresetDataDragItem" }), false },
        { "empty array", makeArray({}), false },
        { "not an array", juce::var("PresetDataDragItem"), false },
        { "void", juce::var(), false },
        { "other name", makeArray({ "ProgramListDragItem", items }), false },
        { "name in other case", makeArray({ "presetdatadragitem", items }), false },
        { "name not a string", makeArray({ 7, items }), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::PresetDataDragItem::isDescriptionOf("PresetDataDragItem", c.description), c.recognised)
            << c.what;

    // ProgramListDragItem applies the same check against its own name, so a preset description is
    // not taken for a program list.
    EXPECT_TRUE(ui::ProgramListDragItem::isDescriptionOf("ProgramListDragItem", makeArray({ "ProgramListDragItem", items })));
    EXPECT_FALSE(ui::ProgramListDragItem::isDescriptionOf("ProgramListDragItem", makeArray({ "PresetDataDragItem", items })));
}

TEST(DragDescription, ProgramRowsSurviveTheRoundTripAndBadRowListsAreRefused)
{
    ui::ProgramListDragItem rows("ProgramListDragItem");
    // Row 99 is the highest one accepted; the rows read back keep the order in which they were
    // added.
    for (const int row : { 0, 2, 3, 99 })
        rows.addIndex(row);
    const auto read = ui::ProgramListDragItem::fromDescription("ProgramListDragItem", rows.toVar());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->getIndices(), (std::vector<int> { 0, 2, 3, 99 }));
    // A program list description read under the preset name is refused.
    EXPECT_FALSE(ui::ProgramListDragItem::fromDescription("PresetDataDragItem", rows.toVar()).has_value());

    // all holds rows 0 to 99; tooMany appends 5, which makes 101 entries and also repeats row 5.
    juce::Array<juce::var> all;
    for (int i = 0; i < 100; ++i)
        all.add(i);
    juce::Array<juce::var> tooMany = all;
    tooMany.add(5);

    struct Case
    {
        const char* what;
        juce::var items;
        bool accepted;
    };
    // A double is accepted only when it is whole, so 4.0 passes while 2.5 and the string "3" are
    // refused.
    const Case cases[] = {
        { "all hundred rows", juce::var(all), true },
        { "no rows", makeArray({}), true },
        { "whole number as double", makeArray({ 4.0 }), true },
        { "a row twice", makeArray({ 2, 3, 2 }), false },
        { "more than a hundred", juce::var(tooMany), false },
        { "row 100", makeArray({ 100 }), false },
        { "negative row", makeArray({ -1 }), false },
        { "fraction", makeArray({ 2.5 }), false },
        { "text", makeArray({ "3" }), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::ProgramListDragItem::fromDescription("ProgramListDragItem",
                                                           makeArray({ "ProgramListDragItem", c.items }))
                      .has_value(),
                  c.accepted)
            << c.what;
}

TEST(DragDescription, PresetProgramCodesCarryPresetsBeyondTheSixtyFourth)
{
    ui::PresetDataDragItem programs("PresetDataDragItem");
    // Preset 70 is beyond the sixty-fourth, and presetIndexOf and programIndexOf give back 70 and
    // 42.
    programs.addCode(ui::PresetProgramCode::make(70, 42));
    programs.addCode(ui::PresetProgramCode::make(0, 99));
    const auto read = ui::PresetDataDragItem::fromDescription("PresetDataDragItem", programs.toVar());
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->getCodes().size(), 2u);
    EXPECT_EQ(ui::PresetProgramCode::presetIndexOf(read->getCodes()[0]), 70);
    EXPECT_EQ(ui::PresetProgramCode::programIndexOf(read->getCodes()[0]), 42);
    // With preset 0 the code equals the program index: make(0, 99) reads back as 99.
    EXPECT_EQ(read->getCodes()[1], 99);

    // The optional result is tested as a bool: a negative code makes the whole description
    // refused.
    EXPECT_FALSE(ui::PresetDataDragItem::fromDescription("PresetDataDragItem",
                                                         makeArray({ "PresetDataDragItem", makeArray({ -3 }) })));
}
