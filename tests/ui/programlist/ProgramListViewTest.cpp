/*
 * Tests the table model that shows the library's programs. It covers the row and column counts,
 * the widths and names for each column id, and the text of each cell. Out-of-range rows are also
 * covered, along with a name cut short by a byte with its top bit set.
 */
#include <gtest/gtest.h>

#include "support/LibraryEditFixture.h"
#include "ui/programlist/ProgramListView.h"

using testsupport::printedBy;

namespace
{
class ProgramListViewTest : public testsupport::LibraryEditFixture
{
protected:
    // The view is built over the fixture's library, so edits made through library() show up in its
    // cells.
    x58316_ui::ProgramListView view { library() };
};
} // namespace

TEST_F(ProgramListViewTest, ColumnModel)
{
    EXPECT_EQ(view.getNumRows(), 100);
    EXPECT_EQ(view.getNumColumns(), 6);
    // Ids 0 and 7 lie outside the six columns. They still report a width of 100, the same minimum
    // width and the same flags.
    const std::pair<int, int> widths[] = { { 1, 48 }, { 2, 195 }, { 3, 100 }, { 4, 100 }, { 5, 160 },
                                           { 6, 200 }, { 0, 100 }, { 7, 100 } };
    for (const auto& [id, width] : widths)
    {
        EXPECT_EQ(view.getColumnWidth(id), width) << id;
        EXPECT_EQ(view.getColumnMinimumWidth(id), 20) << id;
        EXPECT_EQ(view.getColumnPropertyFlags(id), 3) << id;
    }
    // Column 1 has no title; its cells show the one-based row number.
    EXPECT_EQ(view.getColumnName(1), "");
    EXPECT_EQ(view.getColumnName(2), "Program Name");
    EXPECT_EQ(view.getColumnName(6), "Scale Set");
    EXPECT_EQ(view.getColumnName(7), "");
}

TEST_F(ProgramListViewTest, AResetLibraryShowsInitProgramsWithTheirWaves)
{
    library().initialize();
    for (const int row : { 0, 57, 99 })
    {
        // Rows are zero-based, but the number column counts from 1: row 57 shows "58".
        EXPECT_EQ(view.getCellText(row, 1), juce::String(row + 1));
        EXPECT_EQ(view.getCellText(row, 2), "Init Program");
        EXPECT_EQ(view.getCellText(row, 3), "SAW");
        EXPECT_EQ(view.getCellText(row, 4), "SAW");
        EXPECT_EQ(view.getCellText(row, 5), "PITCH BEND");
        // After initialize the scale-set byte is 0, which maps to item 1, "Equal Temp".
        EXPECT_EQ(view.getCellText(row, 6), "Equal Temp") << "scale set text of byte 0";
    }
    EXPECT_EQ(view.getCellText(0, 7), "");
}

TEST_F(ProgramListViewTest, NameEndsAtAByteWithTheTopBitSet)
{
    library().getProgramData(3).setProgramName("Lead Synth X");
    // The byte written sits right after "Lead". The shown name stops at it instead of skipping it
    // and showing the rest.
    library().getProgramData(3).image[4 + 4] = 0xc1;
    EXPECT_EQ(view.getCellText(3, 2), "Lead");
}

TEST_F(ProgramListViewTest, RowsBeyondTheLibraryReportAndShowTheSpareProgram)
{
    juce::String text;
    // Row 100 is one past the last of the 100 rows. It prints an error and shows the name of a
    // default-constructed ProgramData.
    EXPECT_EQ(printedBy([&] { text = view.getCellText(100, 2); }), "Program Number Error: 100\n");
    EXPECT_EQ(text, juce::String(x58316_data::ProgramData().getProgramName()));
}
