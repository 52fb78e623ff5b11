#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "ApplicationFileOperationsFixture.h"
#include "application/ApplicationFileOperations.h"
#include "application/CommandLineTokens.h"
#include "application/FileDrops.h"
#include "data/InitializeProgramDataAction.h"
#include "file/LibraryFileReader.h"
#include "menu/ApplicationMenuCommands.h"
#include "menu/FileCommands.h"
#include "support/FolderEntries.h"
#include "support/HandBuiltZip.h"
#include "support/ScriptedFileChooser.h"

using namespace x58316_application;
using file::ReadError;

namespace
{
// "real/x.qarnlib" (A) and, beside "real", another "x.qarnlib" (B); "link"
// leads to real/sub. The kernel opens A for "link/../x.qarnlib"; read as
// text the name would be B.
class NameResolvedOnce : public testsupport::ApplicationFileOperationsFixture
{
protected:
    void SetUp() override
    {
        ApplicationFileOperationsFixture::SetUp();
        char* real = ::realpath(folder.getFolder().getFullPathName().toRawUTF8(), nullptr);
        top = real;
        std::free(real);
        ASSERT_TRUE(folder.getFile("real/sub").createDirectory());
        writeLibraryFile("real/x.qarnlib", "opened");
        writeLibraryFile("x.qarnlib", "never opened");
        bytesOfB = testsupport::readBytes(folder.getFile("x.qarnlib"));
        ASSERT_EQ(::symlink((top + "/real/sub").c_str(), (top + "/link").c_str()), 0);
    }

    void editAProgram(int index = 4)
    {
        undoManager().beginNewTransaction("ClearProgramData");
        undoManager().perform(new x58316_action::InitializeProgramDataAction(index));
        ASSERT_TRUE(isEdited());
    }

    x58316_data::LibraryData readBack(const std::string& path)
    {
        x58316_data::LibraryData read;
        EXPECT_EQ(x58316_file::LibraryFileReader(read).read(juce::File(path)), ReadError::noError) << path;
        return read;
    }

    // Opens A by the name in the way given, edits it and saves it with Save:
    // A has the edit, B is as it was, nothing else is written, and the
    // document's file (the title's) is A.
    void openEditAndSave(const std::string& name, const std::function<void(const std::string&)>& open)
    {
        SCOPED_TRACE(name);
        const auto before = library();
        open(top + name);
        ASSERT_EQ(lastSavedFile().toStdString(), top + "/real/x.qarnlib");
        ASSERT_NE(testsupport::firstDifference(library(), before), "") << "the file was opened";
        editAProgram();

        EXPECT_TRUE(saveLibrary());

        EXPECT_EQ(testsupport::firstDifference(readBack(top + "/real/x.qarnlib"), library()), "");
        EXPECT_EQ(testsupport::readBytes(folder.getFile("x.qarnlib")), bytesOfB);
        EXPECT_EQ(lastSavedFile().toStdString(), top + "/real/x.qarnlib");
        EXPECT_EQ(testsupport::countEntries(folder.getFolder()), 3);
        EXPECT_EQ(testsupport::countEntries(folder.getFile("real")), 2);
        EXPECT_EQ(testsupport::countEntries(folder.getFile("real/sub")), 0);

        // The next case starts from a document that is neither A nor edited.
        x58316_data::LibraryData other;
        testsupport::fillDistinctly(other, "between");
        library() = other;
        application::DataEditStatus::getInstance()->markSaved();
    }

    // Names of A whose text differs from what the system makes of them.
    static constexpr const char* namesOfA[] = { "/link/../x.qarnlib", "/link/./../x.qarnlib", "/link//../x.qarnlib",
                                                "/./link/../x.qarnlib", "//link/.././x.qarnlib" };

    std::string top;
    std::string bytesOfB;
};

TEST_F(NameResolvedOnce, AFileOpenedFromTheCommandLineIsTheFileSaved)
{
    for (const auto* name : namesOfA)
        openEditAndSave(name, [](const std::string& path) {
            const auto file = fileNamedBy(juce::String::fromUTF8(path.c_str()));
            ASSERT_TRUE(file.has_value());
            EXPECT_TRUE(openLibraryFile(*file));
        });
}

TEST_F(NameResolvedOnce, AFileDroppedOnTheWindowIsTheFileSaved)
{
    for (const auto* name : namesOfA)
        openEditAndSave(name, [](const std::string& path) {
            openDroppedFiles({ juce::String::fromUTF8(path.c_str()) });
        });
}

TEST_F(NameResolvedOnce, AFileChosenToOpenIsTheFileSaved)
{
    for (const auto* name : namesOfA)
        openEditAndSave(name, [](const std::string& path) {
            testsupport::ScriptedFileChooser chooser(
                { juce::File::createFileWithoutCheckingPath(juce::String::fromUTF8(path.c_str())) });
            x58316_menu::ApplicationMenuCommands commands;
            EXPECT_TRUE(x58316_menu::performFileOpen(commands));
        });
}

// The operations themselves resolve a name they are given, so that no caller
// can make them read one file and record another.
TEST_F(NameResolvedOnce, TheFileOperationsReadAndRecordOneName)
{
    for (const auto* name : namesOfA)
        openEditAndSave(name, [](const std::string& path) {
            EXPECT_EQ(loadLibraryFile(juce::File::createFileWithoutCheckingPath(juce::String::fromUTF8(path.c_str()))),
                      ReadError::noError);
        });
}

// Save As to such a name writes where the system puts the file, and Save
// then writes there again.
TEST_F(NameResolvedOnce, SaveAsWritesWhereTheSystemPutsTheFile)
{
    editAProgram();
    testsupport::ScriptedFileChooser chooser(
        { juce::File::createFileWithoutCheckingPath(juce::String::fromUTF8((top + "/link/../y").c_str())) });

    EXPECT_TRUE(saveLibraryAs());

    EXPECT_EQ(lastSavedFile().toStdString(), top + "/real/y.qarnlib");
    EXPECT_EQ(testsupport::firstDifference(readBack(top + "/real/y.qarnlib"), library()), "");
    EXPECT_FALSE(folder.getFile("y.qarnlib").exists());
    editAProgram(7);
    EXPECT_TRUE(saveLibrary());
    EXPECT_EQ(testsupport::firstDifference(readBack(top + "/real/y.qarnlib"), library()), "");
    EXPECT_FALSE(folder.getFile("y.qarnlib").exists());
}
} // namespace
