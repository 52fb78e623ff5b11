#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "data/LibraryData.h"
#include "file/FileReplacement.h"
#include "file/LibraryFileReader.h"
#include "file/PresetFileManager.h"
#include "file/ScalaDataImporter.h"
#include "file/TuneMapState.h"
#include "file/VoicingEditorLibraryDataImporter.h"
#include "platform/PrivatePasteboard.h"
#include "support/TemporaryFolder.h"

// A FIFO, or a link to a device, where the application expects one of its
// files or chosen for an import: each reader refuses it at once (a FIFO
// opened the usual way would block the message thread for ever, /dev/zero
// would be read without end) and nothing is written through it.

using x58316_file::PresetFileManager;

namespace
{
struct SpecialFile
{
    const char* what;
    std::function<int(const std::string&)> make;
};

const SpecialFile specialFiles[] = {
    { "a FIFO", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600); } },
    { "a link to /dev/zero", [](const std::string& path) { return ::symlink("/dev/zero", path.c_str()); } },
};

bool isRegularFile(const juce::File& file)
{
    struct stat info {};
    return ::stat(file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG(info.st_mode);
}

bool existsAtAll(const juce::File& file)
{
    struct stat info {};
    return ::lstat(file.getFullPathName().toRawUTF8(), &info) == 0;
}
} // namespace

TEST(SpecialFilesInPlaceOfOurFiles, AreRefusedByTheFileReadersAndThePasteboard)
{
    for (const auto& special : specialFiles)
    {
        testsupport::TemporaryFolder folder;
        const auto library = folder.getFile("library.qarnlib");
        ASSERT_EQ(special.make(library.getFullPathName().toStdString()), 0) << special.what;
        x58316_data::LibraryData read;
        EXPECT_NE(x58316_file::LibraryFileReader(read).read(library), file::ReadError::noError) << special.what;

        const auto pasteboard = folder.getFile(platform::PrivatePasteboard::itemFileName);
        ASSERT_EQ(special.make(pasteboard.getFullPathName().toStdString()), 0) << special.what;
        EXPECT_EQ(platform::PrivatePasteboard(folder.getFolder()).getStoredMarker(), "") << special.what;

        // Nothing is written through a link to a FIFO or a device either.
        EXPECT_EQ(file::replaceFileContents(library, juce::MemoryBlock("x", 1)), file::WriteError::deleteFile)
            << special.what;
        EXPECT_FALSE(isRegularFile(library)) << special.what;
    }
}

TEST(SpecialFilesInPlaceOfOurFiles, InThePresetStoreAreSetAsideOrRefused)
{
    for (const auto& special : specialFiles)
    {
        delete PresetFileManager::getInstance();
        PresetFileManager::getPresetFolder().deleteRecursively();
        const auto index = PresetFileManager::getPresetIndexFile();
        ASSERT_EQ(special.make(index.getFullPathName().toStdString()), 0) << special.what;

        // The index is moved aside unread, and the store starts.
        EXPECT_EQ(PresetFileManager::getInstance()->getIndex().getNumChildElements(), 0) << special.what;
        const auto keptAside = index.getSiblingFile(index.getFileName() + PresetFileManager::unreadableIndexSuffix);
        EXPECT_TRUE(existsAtAll(keptAside)) << special.what;
        EXPECT_FALSE(isRegularFile(keptAside)) << special.what;
        EXPECT_FALSE(existsAtAll(index)) << special.what;

        // A preset to import that is no regular file is refused.
        testsupport::TemporaryFolder folder;
        const auto preset = folder.getFile("preset.qarnpreset");
        ASSERT_EQ(special.make(preset.getFullPathName().toStdString()), 0) << special.what;
        EXPECT_FALSE(PresetFileManager::getInstance()->importPresetFile(preset)) << special.what;
        EXPECT_EQ(PresetFileManager::getInstance()->getIndex().getNumChildElements(), 0) << special.what;
    }
    delete PresetFileManager::getInstance();
    PresetFileManager::getPresetFolder().deleteRecursively();
}

TEST(SpecialFilesInPlaceOfOurFiles, ChosenForAnImportAreRefusedAsFilesThatCannotBeOpened)
{
    for (const auto& special : specialFiles)
    {
        testsupport::TemporaryFolder folder;
        const auto chosen = folder.getFile("chosen");
        ASSERT_EQ(special.make(chosen.getFullPathName().toStdString()), 0) << special.what;

        EXPECT_EQ(x58316_file::ScalaDataImporter({ false, 0 }).read(chosen), file::ReadError::openFile) << special.what;
        EXPECT_EQ(x58316_file::readTuneMapFile(chosen), file::ReadError::openFile) << special.what;
        x58316_data::LibraryData library;
        EXPECT_EQ(x58316_file::VoicingEditorLibraryDataImporter(library).read(chosen), file::ReadError::openFile)
            << special.what;
    }
}
