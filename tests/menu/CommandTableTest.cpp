/*
 * Checks the static command table. Each command's category follows from its number range, texts
 * come from the localised resources except for command 37, and numbers outside 1 to 37 give an
 * entry with empty text, empty category and key code 0.
 */
#include <gtest/gtest.h>

#include <map>

#include "menu/CommandTable.h"
#include "ui/CDWXResource.h"

using x58316_menu::getCommandTableEntry;

namespace
{
// Range ends: 17 is the last File command, 25 the last Edit and 32 the last MIDI. For example, 25
// gives "Edit" and 26 gives "MIDI".
const char* categoryOf(int id)
{
    if (id <= 17)
        return "File";
    if (id <= 25)
        return "Edit";
    if (id <= 32)
        return "MIDI";
    return "Option";
}
} // namespace

// The key presses are checked where they are pressed, with the command manager.
TEST(CommandTable, EveryCommandHasItsCategory)
{
    for (int id = 1; id <= 37; ++id)
        EXPECT_EQ(getCommandTableEntry(id).category, categoryOf(id)) << "command " << id;
}

TEST(CommandTable, TextsAreTheLocalisedTextsExceptTheDebugWindowsFixedOne)
{
    const std::map<int, const char*> someKeys { { 1, "MenuFileNew" },
                                                { 17, "MenuFileTuningTemplate" },
                                                { 24, "MenuEditProgramName" },
                                                { 32, "MenuMidiTransCurrentTuning" },
                                                { 36, "MenuOptionInit" } };
    for (const auto& [id, key] : someKeys)
    {
        EXPECT_EQ(x58316_menu::getCommandTextKey(id), key);
        EXPECT_EQ(getCommandTableEntry(id).text, CDWXResource::getString(key)) << key;
        EXPECT_TRUE(getCommandTableEntry(id).text.isNotEmpty()) << key;
    }
    // Command 37's text is fixed English rather than a resource string.
    EXPECT_EQ(getCommandTableEntry(37).text, "Open Debug Window");
}

TEST(CommandTable, NumbersOutsideTheCommandsGiveAnEmptyEntry)
{
    // Below, above and negative numbers just outside the 1 to 37 range.
    for (const int id : { 0, 38, -1 })
    {
        EXPECT_TRUE(getCommandTableEntry(id).text.isEmpty()) << id;
        EXPECT_TRUE(getCommandTableEntry(id).category.isEmpty()) << id;
        EXPECT_EQ(getCommandTableEntry(id).keyCode, 0) << id;
    }
}
