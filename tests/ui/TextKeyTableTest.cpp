/*
 * Checks that textKeyForCode returns the key at a code's index in the table and the generic
 * unknown-error key for any code outside it, including codes against an empty table.
 */
#include <gtest/gtest.h>

#include <climits>

#include "ui/TextKeyTable.h"

TEST(TextKeyForCode, CodesOutsideTheTableGiveTheGenericKey)
{
    const juce::StringArray keys { "WriteErrorNoError", "WriteErrorDeleteFile", "WriteErrorOpenFile",
                                   "WriteErrorWriteData" };
    struct Case
    {
        int code;
        juce::String expected;
    };
    // Codes 0 and 3 are the first and last indices of the four keys; 4, -1 and both ends of the
    // int range all fall outside and must give the generic key.
    const Case cases[] = {
        { 0, "WriteErrorNoError" },   { 3, "WriteErrorWriteData" },    { 4, "CommonUnknownError" },
        { -1, "CommonUnknownError" }, { INT_MAX, "CommonUnknownError" }, { INT_MIN, "CommonUnknownError" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::textKeyForCode(keys, c.code), c.expected) << c.code;

    EXPECT_EQ(ui::textKeyForCode({}, 0), "CommonUnknownError");
}
