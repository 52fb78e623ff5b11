/*
 * Tests how dropped files are handled: isInterestedInDroppedFiles decides whether a drop is
 * accepted, and openDroppedFiles opens it. The fixture writes library files, holds the
 * application's library and reports the last saved file. Interest follows the file extensions and
 * is refused while a ScopedModalDialog exists.
 */
#include <gtest/gtest.h>

#include "application/ApplicationFileOperationsFixture.h"
#include "application/FileDrops.h"
#include "ui/SelectedProgramStatus.h"

namespace
{
class FileDrops : public testsupport::ApplicationFileOperationsFixture
{
};

TEST_F(FileDrops, InterestFollowsTheExtensionsAndTheModalState)
{
    // One suitable file among others is enough, and extension case does not matter: ".QARNPRESET"
    // counts.
    EXPECT_TRUE(x58316_application::isInterestedInDroppedFiles({ "/a/readme.txt", "/a/B.QARNPRESET" }));
    EXPECT_TRUE(x58316_application::isInterestedInDroppedFiles({ "/a/lib.qarnlib" }));
    EXPECT_FALSE(x58316_application::isInterestedInDroppedFiles({ "/a/readme.txt", "/a/scale.scl" }));
    // An empty list is refused.
    EXPECT_FALSE(x58316_application::isInterestedInDroppedFiles({}));

    ui::ScopedModalDialog aboutBoxOpen;
    EXPECT_FALSE(x58316_application::isInterestedInDroppedFiles({ "/a/lib.qarnlib" }));
}

TEST_F(FileDrops, OnlyTheFirstOpenableFileIsOpened)
{
    // A program listed before a library: only the program is opened.
    x58316_data::LibraryData programSource;
    // programSource takes the written data, so its program 0 is what a drop of this file should
    // put into the library.
    const auto program = writeLibraryFile("p.qarnprog", "program", &programSource);
    const auto library = writeLibraryFile("l.qarnlib", "library");
    ui::SelectedProgramStatus::getInstance()->setSelection({ 4 });
    // The expected result is a copy of the library taken before the drop, with only program 4
    // replaced.
    auto expected = this->library();
    expected.getProgramData(4) = programSource.getProgramData(0);

    // The text file is skipped, the program is opened, and the library listed after it is ignored.
    x58316_application::openDroppedFiles({ "/x/notes.txt", program.getFullPathName(), library.getFullPathName() });

    EXPECT_EQ(this->library().getProgramData(4).hash, programSource.getProgramData(0).hash);
    // firstDifference returns an empty string when the two libraries are equal.
    EXPECT_EQ(testsupport::firstDifference(this->library(), expected), "") << "only program 4 changes";
    // An empty last saved file shows that the library file was never opened.
    EXPECT_EQ(lastSavedFile(), juce::String()) << "the library was not opened";
}

TEST_F(FileDrops, AProgramNeedsExactlyOneSelectedProgramAndADialogRefusesEverything)
{
    const auto program = writeLibraryFile("p.qarnprog", "program");
    const auto library = writeLibraryFile("l.qarnlib", "library");
    const auto before = this->library();

    // With two programs selected, a dropped program changes nothing.
    ui::SelectedProgramStatus::getInstance()->setSelection({ 3, 8 });
    x58316_application::openDroppedFiles({ program.getFullPathName() });
    EXPECT_EQ(testsupport::firstDifference(this->library(), before), "");

    {
        ui::ScopedModalDialog alertOpen;
        x58316_application::openDroppedFiles({ library.getFullPathName() });
    }
    EXPECT_EQ(testsupport::firstDifference(this->library(), before), "");
    EXPECT_EQ(lastSavedFile(), juce::String());
}
} // namespace
