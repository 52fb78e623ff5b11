/*
 * Checks makeMainWindowTitle: the fixed prefix, then Untitled for an empty path or the last part
 * of the path, with " (edited)" appended when there are unsaved changes. A relative path gives its
 * name as it stands.
 */
#include <gtest/gtest.h>

#include "ui/MainWindowTitle.h"

namespace
{
TEST(MainWindowTitle, NameFileAndEditedMarker)
{
    struct Case
    {
        const char* path;
        bool edited;
        const char* title;
    };
    // Texts as the localisation table has them.
    const Case cases[] = {
        { "", false, "solvarine Zadov Ozodarezi - Untitled" },
        { "", true, "solvarine Zadov Ozodarezi - Untitled (edited)" },
        { "/home/u/My Sounds.qarnlib", false, "solvarine Zadov Ozodarezi - My Sounds.qarnlib" },
        { "/home/u/My Sounds.qarnlib", true, "solvarine Zadov Ozodarezi - My Sounds.qarnlib (edited)" },
        { "relative.qarnlib", false, "solvarine Zadov Ozodarezi - relative.qarnlib" },
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(x58316_ui::makeMainWindowTitle(testCase.path, testCase.edited), juce::String(testCase.title))
            << testCase.path << " " << testCase.edited;
}
} // namespace
