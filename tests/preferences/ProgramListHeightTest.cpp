/*
 * Checks how a stored program list height is read back from PreferencesData, starting from a
 * deleted preferences file. It also checks how a height maps to a position among the offered
 * heights, and that PresetListComponent's row height follows the same rule. Tests that touch
 * preferences delete the singleton and the file when they finish.
 */
#include <gtest/gtest.h>

#include "preferences/PreferencesData.h"
#include "preferences/ProgramListHeight.h"
#include "ui/presetwindow/PresetListComponent.h"

using namespace x58316_preferences;

TEST(ProgramListHeight, StoredHeightsAreKeptWithinTheOfferedOnes)
{
    struct Case
    {
        const char* stored; // null: no preference
        int height;
    };
    // Each value is written over the one before, so the missing case must come first. Heights are
    // kept between 20 and 40. Values that aren't numbers, zero or negative give 20, and 2147483647
    // gives 40.
    const Case cases[] = {
        { nullptr, 20 }, { "25", 25 }, { "27", 27 }, { "20", 20 }, { "40", 40 }, { "50", 40 },
        { "0", 20 },     { "-7", 20 }, { "", 20 },   { "2147483647", 40 },
    };
    PreferencesData::getPreferencesFile().deleteFile();
    auto* preferences = PreferencesData::getInstance();
    ASSERT_FALSE(preferences->hasElement(programListHeightKey));
    for (const auto& c : cases)
    {
        if (c.stored != nullptr)
            preferences->setString(programListHeightKey, c.stored);
        EXPECT_EQ(readProgramListHeight(), c.height) << (c.stored ? c.stored : "missing");
    }
    // Deleting the singleton makes the next getInstance build a new one.
    delete PreferencesData::getInstance();
    PreferencesData::getPreferencesFile().deleteFile();
}

TEST(ProgramListHeight, EachHeightFindsTheFirstOfferedHeightAtLeastAsTall)
{
    // A height rounds up to the first offered height at least as tall, e.g. 21 gives position 1
    // and 26 gives position 2. Heights past the last offered one stay at position 4.
    const std::pair<int, int> cases[] = { { 0, 0 },  { 20, 0 }, { 21, 1 }, { 25, 1 }, { 26, 2 },
                                          { 35, 3 }, { 36, 4 }, { 40, 4 }, { 41, 4 }, { 1000, 4 } };
    for (const auto& [height, position] : cases)
        EXPECT_EQ(programListHeightPosition(height), position) << height;
}

TEST(ProgramListHeight, ThePresetListTakesTheKeptHeight)
{
    // 31 is kept as stored, not snapped to an offered height. Out-of-range values are limited as
    // in the first test.
    const std::pair<const char*, int> cases[] = { { "31", 31 }, { "2147483647", 40 }, { "-7", 20 }, { "0", 20 } };
    auto* preferences = PreferencesData::getInstance();
    for (const auto& [stored, height] : cases)
    {
        preferences->setString(programListHeightKey, stored);
        EXPECT_EQ(PresetListComponent::getRowHeight(), height) << stored;
    }
    delete PreferencesData::getInstance();
    PreferencesData::getPreferencesFile().deleteFile();
}
