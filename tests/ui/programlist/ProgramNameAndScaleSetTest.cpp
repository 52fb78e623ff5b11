/*
 * Tests the pure helpers behind program names and scale sets. These are the name filter and its
 * stored twelve-character form, the two-way map between scale-set bytes and list item ids, and the
 * centring pad used to display names.
 */
#include <gtest/gtest.h>

#include <set>

#include "ui/programlist/ProgramNameDisplayComponent.h"
#include "ui/programlist/ProgramNameFilter.h"
#include "ui/programlist/ScaleSetItems.h"

using namespace x58316_ui;

TEST(ProgramNameFilter, AllowsPrintableAsciiExceptElevenCharacters)
{
    // The eleven ASCII punctuation characters that the filter replaces even though they are
    // printable.
    const juce::String excluded("\"[]\\^_`{|}~");
    // Runs from 1 to 0x2FFF, covering ASCII control codes and a wide non-ASCII range. Every
    // disallowed character must become exactly one space and count as replaced.
    for (int c = 1; c < 0x3000; ++c)
    {
        const bool expected = c >= 32 && c <= 126 && !excluded.containsChar((juce::juce_wchar) c);
        const auto typed = juce::String::charToString((juce::juce_wchar) c);
        const auto filtered = filterProgramName(typed);
        EXPECT_EQ(filtered.replacedCount == 0, expected) << "character " << c;
        EXPECT_EQ(filtered.text, expected ? typed : juce::String(" ")) << "character " << c;
    }
    // The 95 printable ASCII characters from 32 to 126, minus the 11 excluded ones, leave 84.
    EXPECT_EQ(programNameCharacters.length(), 84);
}

TEST(ProgramNameFilter, ReplacesCharactersAndRefusesOnlyWhenNothingSurvives)
{
    struct Case
    {
        const char* what;
        juce::String typed;
        // Cases with a null stored name expect the filter to refuse the input.
        const char* stored; // nullptr: refused
    };
    const Case cases[] = {
        { "plain name padded", "Bass", "Bass        " },
        { "underscore becomes a space", "Bass_1", "Bass 1      " },
        { "accented letter becomes a space", juce::String(juce::CharPointer_UTF8("\xc3\xa9" "1")), " 1          " },
        { "cut to twelve after filtering", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL" },
        { "spaces are allowed characters", "   ", "            " },
        { "spaces with replaced characters", " ~ ", "            " },
        { "three umlauts", juce::String(juce::CharPointer_UTF8("\xc3\xa4\xc3\xb6\xc3\xbc")), nullptr },
        { "empty text", "", nullptr },
        { "only excluded ASCII", "[]{}", nullptr },
    };
    // Refusal comes only when nothing typed survives. Typed spaces survive, so "   " and " ~ " are
    // stored as twelve spaces, while "[]{}" is refused.
    for (const auto& c : cases)
    {
        const auto filtered = filterProgramName(c.typed);
        EXPECT_EQ(filtered.isRefused(), c.stored == nullptr) << c.what;
        if (c.stored != nullptr)
            EXPECT_EQ(toStoredProgramName(filtered.text), std::string(c.stored)) << c.what;
    }
}

TEST(ScaleSetItems, BytesAndItemsMapBothWays)
{
    const auto& names = scaleSetItemNames();
    // ASSERT, because names[itemId - 1] below would index past the end of a shorter list.
    ASSERT_EQ(names.size(), 35);

    struct Case
    {
        int byte;
        int itemId;
        const char* name;
    };
    // Bytes 0–22 give items 1–23 (id = byte + 1). Bytes 128–139 give items 24–35 (id = byte −
    // 104).
    const Case cases[] = {
        { 0, 1, "Equal Temp" },      { 13, 14, "Reverse" },        { 14, 15, "QZV001" },
        { 19, 20, "QZV006" },        { 20, 21, "QJ001" },          { 22, 23, "QJ003" },
        { 128, 24, "User Scale 1" }, { 133, 29, "User Scale 6" },  { 134, 30, "User Octave 1" },
        { 139, 35, "User Octave 6" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(scaleSetByteToItemId(c.byte), c.itemId) << c.byte;
        EXPECT_EQ(scaleSetItemIdToByte(c.itemId), c.byte) << c.itemId;
        EXPECT_EQ(names[c.itemId - 1], c.name) << c.itemId;
    }

    // Every item stands for a distinct byte that shows that item again.
    std::set<int> bytes;
    // Round trip over every item: each id must give a distinct byte that maps back to the same id.
    for (int id = 1; id <= 35; ++id)
    {
        const int byte = scaleSetItemIdToByte(id);
        EXPECT_TRUE(bytes.insert(byte).second) << id;
        EXPECT_EQ(scaleSetByteToItemId(byte), id);
    }

    // Bytes with no item, including negative ones, fall back to item 1.
    for (const int unnamed : { 23, 100, 127, 140, 200, 255, -1 })
        EXPECT_EQ(scaleSetByteToItemId(unnamed), 1) << unnamed;
    // Ids outside 1–35 have no byte and give -1.
    for (const int noItem : { 0, 36, -5 })
        EXPECT_EQ(scaleSetItemIdToByte(noItem), -1) << noItem;
}

TEST(ProgramNameDisplay, PadsLinesTowardsTheMiddle)
{
    // The pad is (16 − length) / 2 spaces, rounded down and never negative. "" gets 8, "A" gets 7,
    // "Init Program" (12) gets 2, and 15 or 16 characters get 0.
    const std::pair<const char*, int> cases[] = {
        { "", 8 }, { "A", 7 }, { "ABC", 6 }, { "Init Program", 2 }, { "ABCDEFGHIJKLMNO", 0 }, { "ABCDEFGHIJKLMNOP", 0 },
    };
    for (const auto& [line, spaces] : cases)
        EXPECT_EQ(ProgramNameDisplayComponent::padForDisplay(line), juce::String::repeatedString(" ", spaces) + line)
            << line;
}
