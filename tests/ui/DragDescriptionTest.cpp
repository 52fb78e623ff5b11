#include <gtest/gtest.h>

#include "ui/PresetDataDragItem.h"
#include "ui/ProgramListDragItem.h"

namespace
{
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

    EXPECT_TRUE(ui::ProgramListDragItem::isDescriptionOf("ProgramListDragItem", makeArray({ "ProgramListDragItem", items })));
    EXPECT_FALSE(ui::ProgramListDragItem::isDescriptionOf("ProgramListDragItem", makeArray({ "PresetDataDragItem", items })));
}
