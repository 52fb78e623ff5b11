#include <gtest/gtest.h>

#include <sys/stat.h>

#include "file/FileReplacement.h"
#include "support/FileSizeLimit.h"
#include "support/HandBuiltZip.h"
#include "support/TemporaryFolder.h"

using file::WriteError;
using namespace testsupport;

namespace
{
std::string bytesOfLength(size_t length, char first)
{
    std::string bytes;
    for (size_t i = 0; i < length; ++i)
        bytes.push_back((char) (first + i % 23));
    return bytes;
}

int permissionsOf(const juce::File& file)
{
    struct stat info {};
    ::stat(file.getFullPathName().toRawUTF8(), &info);
    return (int) (info.st_mode & 07777);
}

void setPermissions(const juce::File& file, int mode)
{
    ::chmod(file.getFullPathName().toRawUTF8(), (mode_t) mode);
}

juce::StringArray namesIn(const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator(folder, false, "*",
                                                           juce::File::findFilesAndDirectories))
        names.add(entry.getFile().getFileName());
    names.sort(false);
    return names;
}

} // namespace

TEST(FileReplacement, CreatesANewFileAndLeavesNothingBesideIt)
{
    TemporaryFolder folder;
    const auto target = folder.getFile("new.qarnlib");
    const auto bytes = bytesOfLength(40000, 'a');

    EXPECT_EQ(file::replaceFileContents(target, toBlock(bytes)), WriteError::noError);
    EXPECT_EQ(readBytes(target), bytes);
    EXPECT_EQ(namesIn(folder.getFolder()), juce::StringArray("new.qarnlib"));
}

TEST(FileReplacement, ReplacesAnExistingFileAndKeepsItsPermissions)
{
    TemporaryFolder folder;
    const auto target = folder.getFile("old.qarnprog");
    writeBytes(target, bytesOfLength(100000, 'x'));
    setPermissions(target, 0600);

    // Shorter than before: nothing of the old file may remain behind it.
    const auto bytes = bytesOfLength(300, 'a');
    EXPECT_EQ(file::replaceFileContents(target, toBlock(bytes)), WriteError::noError);
    EXPECT_EQ(readBytes(target), bytes);
    EXPECT_EQ(permissionsOf(target), 0600);
    EXPECT_EQ(namesIn(folder.getFolder()), juce::StringArray("old.qarnprog"));
}

TEST(FileReplacement, WritesThroughASymbolicLink)
{
    TemporaryFolder folder;
    const auto real = folder.getFile("real.qarnlib");
    const auto link = folder.getFile("link.qarnlib");
    writeBytes(real, "old");
    ASSERT_TRUE(real.createSymbolicLink(link, true));

    EXPECT_EQ(file::replaceFileContents(link, toBlock("new")), WriteError::noError);
    EXPECT_TRUE(link.isSymbolicLink());
    EXPECT_EQ(readBytes(real), "new");
}

TEST(FileReplacement, LeavesReadOnlyFilesAndFoldersAlone)
{
    TemporaryFolder folder;
    const auto readOnly = folder.getFile("locked.qarnlib");
    writeBytes(readOnly, "previous");
    setPermissions(readOnly, 0444);
    const auto aFolder = folder.getFile("folder.qarnlib");
    aFolder.createDirectory();

    EXPECT_EQ(file::replaceFileContents(readOnly, toBlock("new")), WriteError::deleteFile);
    EXPECT_EQ(readBytes(readOnly), "previous");
    EXPECT_EQ(file::replaceFileContents(aFolder, toBlock("new")), WriteError::deleteFile);
    EXPECT_TRUE(aFolder.isDirectory());
    EXPECT_EQ(namesIn(folder.getFolder()), juce::StringArray({ "folder.qarnlib", "locked.qarnlib" }));
    setPermissions(readOnly, 0644);
}

TEST(FileReplacement, ATargetInAMissingFolderCannotBeOpened)
{
    TemporaryFolder folder;
    const auto target = folder.getFile("missing").getChildFile("library.qarnlib");

    EXPECT_EQ(file::replaceFileContents(target, toBlock("bytes")), WriteError::openFile);
    EXPECT_FALSE(target.getParentDirectory().exists());
}

TEST(FileReplacement, AWriteThatFailsPartWayLeavesThePreviousFileIntact)
{
    TemporaryFolder folder;
    const auto target = folder.getFile("library.qarnlib");
    const auto previous = bytesOfLength(500, 'p');
    writeBytes(target, previous);

    for (const size_t size : { (size_t) 2000, (size_t) 40000 }) // a small and a large write
    {
        SCOPED_TRACE(size);
        WriteError result;
        {
            FileSizeLimit limit(1000);
            result = file::replaceFileContents(target, toBlock(bytesOfLength(size, 'n')));
        }
        EXPECT_EQ(result, WriteError::writeData);
        EXPECT_EQ(readBytes(target), previous);
        EXPECT_EQ(namesIn(folder.getFolder()), juce::StringArray("library.qarnlib"));
    }
}
