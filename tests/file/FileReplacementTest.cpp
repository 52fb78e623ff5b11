/*
 * Tests file::replaceFileContents, which writes a block of bytes to a target path and returns a
 * WriteError. The cases cover creating and replacing files with their permissions kept, following
 * chains of symbolic links to the file they end at, refusing link loops and link targets that are
 * not UTF-8, leaving read-only files and folders alone, failing in a missing folder or part way
 * through a write, and names and paths at the system's length limits. After each case the folder
 * is checked so that no file made on the way stays beside the target.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "file/FileReplacement.h"
#include "support/FileSizeLimit.h"
#include "support/FolderCreationWatcher.h"
#include "support/FolderEntries.h"
#include "support/HandBuiltZip.h"
#include "support/PatternedBytes.h"
#include "support/TemporaryFolder.h"

using file::WriteError;
using namespace testsupport;

namespace
{
// Permission bits of a file, the file-type bits masked off with 07777; if stat fails the zeroed
// struct gives 0.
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
    // Lists files and folders of this one folder only, not of its subfolders.
    for (const auto& entry : juce::RangedDirectoryIterator(folder, false, "*",
                                                           juce::File::findFilesAndDirectories))
        names.add(entry.getFile().getFileName());
    // Sorted case-sensitively so the result can be compared with a fixed list whatever order the
    // directory gives.
    names.sort(false);
    return names;
}

} // namespace

TEST(FileReplacement, CreatesANewFileAndLeavesNothingBesideIt)
{
    TemporaryFolder folder;
    const auto target = folder.getFile("new.qarnlib");
    const auto bytes = bytesOfLength(40000, 'a');

    // 40000 bytes, written to a file that did not exist; only that file may be in the folder
    // afterward.
    EXPECT_EQ(file::replaceFileContents(target, toBlock(bytes)), WriteError::noError);
    EXPECT_EQ(readBytes(target), bytes);
    EXPECT_EQ(namesIn(folder.getFolder()), juce::StringArray("new.qarnlib"));
}

TEST(FileReplacement, ReplacesAnExistingFileAndKeepsItsPermissions)
{
    TemporaryFolder folder;
    const auto target = folder.getFile("old.qarnprog");
    writeBytes(target, bytesOfLength(100000, 'x'));
    // A mode set before the write, which the replaced file must still have.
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

// Every link of a chain is followed, relative ones from their own folder:
// the real file gets the bytes and every link stays a link.
TEST(FileReplacement, WritesThroughAChainOfSymbolicLinks)
{
    TemporaryFolder folder;
    const auto sub = folder.getFile("sub");
    ASSERT_TRUE(sub.createDirectory());
    const auto real = sub.getChildFile("real.qarnlib");
    writeBytes(real, "old");
    const auto middle = sub.getChildFile("middle.qarnlib");
    const auto first = folder.getFile("first.qarnlib");
    // middle is relative to sub, so it names sub/real.qarnlib; first is relative to the top folder
    // and names sub/middle.qarnlib.
    ASSERT_EQ(::symlink("real.qarnlib", middle.getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ(::symlink("sub/middle.qarnlib", first.getFullPathName().toRawUTF8()), 0);
    const auto absolute = folder.getFile("absolute.qarnlib");
    // absolute links to first by its full path, so this chain has three links before the real
    // file.
    ASSERT_TRUE(first.createSymbolicLink(absolute, true));

    EXPECT_EQ(file::replaceFileContents(first, toBlock("new")), WriteError::noError);
    EXPECT_EQ(readBytes(real), "new");
    EXPECT_EQ(file::replaceFileContents(absolute, toBlock("newer")), WriteError::noError);
    EXPECT_EQ(readBytes(real), "newer");
    for (const auto& link : { first, middle, absolute })
        EXPECT_TRUE(link.isSymbolicLink()) << link.getFileName();
    // Only the two entries stay in sub, so no file made on the way was left beside the real file.
    EXPECT_EQ(namesIn(sub), juce::StringArray({ "middle.qarnlib", "real.qarnlib" }));

    // A chain that ends nowhere makes the file it names.
    const auto dangling = folder.getFile("dangling.qarnlib");
    ASSERT_EQ(::symlink("sub/missing.qarnlib", dangling.getFullPathName().toRawUTF8()), 0);
    // The dangling link's target does not exist; the file is made at sub/missing.qarnlib and the
    // link is kept.
    EXPECT_EQ(file::replaceFileContents(dangling, toBlock("made")), WriteError::noError);
    EXPECT_EQ(readBytes(sub.getChildFile("missing.qarnlib")), "made");
    EXPECT_TRUE(dangling.isSymbolicLink());
}

TEST(FileReplacement, LinksInALoopAreRefusedAndLeftAlone)
{
    TemporaryFolder folder;
    const auto a = folder.getFile("a.qarnlib");
    const auto b = folder.getFile("b.qarnlib");
    ASSERT_EQ(::symlink("b.qarnlib", a.getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ(::symlink("a.qarnlib", b.getFullPathName().toRawUTF8()), 0);

    // Links pointing at each other never reach a file, so the call gives openFile and makes
    // nothing.
    EXPECT_EQ(file::replaceFileContents(a, toBlock("new")), WriteError::openFile);
    EXPECT_TRUE(a.isSymbolicLink());
    EXPECT_TRUE(b.isSymbolicLink());
    EXPECT_EQ(namesIn(folder.getFolder()), juce::StringArray({ "a.qarnlib", "b.qarnlib" }));
}

TEST(FileReplacement, ALinkToANameThatIsNoTextIsRefusedAndNothingIsWrittenElsewhere)
{
    TemporaryFolder folder;
    const std::string folderPath = folder.getFolder().getFullPathName().toStdString();
    // Byte 0xE9 before a dot is not valid UTF-8, so the link's target cannot be read as text.
    const std::string latin1Name = "caf\xe9.qarnlib"; // a name written by a Latin-1 program
    {
        FILE* real = std::fopen((folderPath + "/" + latin1Name).c_str(), "wb");
        ASSERT_NE(real, nullptr);
        std::fputs("old", real);
        std::fclose(real);
    }
    const auto link = folder.getFile("link.qarnlib");
    ASSERT_EQ(::symlink(latin1Name.c_str(), link.getFullPathName().toRawUTF8()), 0);

    // The link is refused with openFile rather than written under some other name.
    EXPECT_EQ(file::replaceFileContents(link, toBlock("new")), WriteError::openFile);
    EXPECT_TRUE(link.isSymbolicLink());
    // Zeroed so the three bytes read form a terminated string for EXPECT_STREQ.
    char kept[8] = {};
    FILE* real = std::fopen((folderPath + "/" + latin1Name).c_str(), "rb");
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(std::fread(kept, 1, sizeof(kept), real), 3u);
    std::fclose(real);
    EXPECT_STREQ(kept, "old");
    // Two entries: the Latin-1 file and the link, nothing else.
    EXPECT_EQ(testsupport::countEntries(folder.getFolder()), 2);
}

TEST(FileReplacement, LeavesReadOnlyFilesAndFoldersAlone)
{
    TemporaryFolder folder;
    const auto readOnly = folder.getFile("locked.qarnlib");
    writeBytes(readOnly, "previous");
    setPermissions(readOnly, 0444);
    const auto aFolder = folder.getFile("folder.qarnlib");
    aFolder.createDirectory();

    // A read-only file and a folder in the target's place both give deleteFile, and each is left
    // as it was.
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
    // The missing folder is not created on the way.
    EXPECT_FALSE(target.getParentDirectory().exists());
}

TEST(FileReplacement, AWriteThatFailsPartWayLeavesThePreviousFileIntact)
{
    TemporaryFolder folder;
    const auto target = folder.getFile("library.qarnlib");
    const auto previous = bytesOfLength(500, 'p');
    writeBytes(target, previous);

    // Both sizes exceed the 1000-byte limit, one by a little and one by much, so the write fails
    // part way either way.
    for (const size_t size : { (size_t) 2000, (size_t) 40000 }) // a small and a large write
    {
        SCOPED_TRACE(size);
        WriteError result;
        {
            // The limit lasts only for this block, so the checks below can read the file.
            FileSizeLimit limit(1000);
            result = file::replaceFileContents(target, toBlock(bytesOfLength(size, 'n')));
        }
        EXPECT_EQ(result, WriteError::writeData);
        EXPECT_EQ(readBytes(target), previous);
        // Nothing made during the failed write stays in the folder.
        EXPECT_EQ(namesIn(folder.getFolder()), juce::StringArray("library.qarnlib"));
    }
}

// Every name the system accepts, up to its limit of 255 bytes for a name and
// 4095 for a path, can be written and then replaced in place; the file made
// beside it on the way never outgrows either limit.
TEST(FileReplacement, NamesAndPathsAtTheSystemsLimitsAreReplacedInPlace)
{
    const std::string extension = ".qarnlib";
    std::string accented; // two bytes a letter: a name cut anywhere must not matter
    // Adds two-byte letters while one more still fits under 255 with the extension: the loop stops
    // at 246 bytes, and "e" plus 246 plus 8 gives 255.
    while (accented.size() + 2 + extension.size() <= 255)
        accented += "\xc3\xa9";
    struct Case
    {
        const char* what;
        std::string name;
    };
    const Case cases[] = {
        { "241 bytes", std::string(241 - extension.size(), 'a') + extension },
        { "242 bytes", std::string(242 - extension.size(), 'b') + extension },
        { "254 bytes", std::string(254 - extension.size(), 'c') + extension },
        { "255 bytes", std::string(255 - extension.size(), 'd') + extension },
        { "255 bytes of two-byte letters", "e" + accented + extension },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_LE(c.name.size(), 255u);
        TemporaryFolder folder;
        // The name is built from UTF-8 and checked back, so the case has the byte count it claims.
        const auto target = folder.getFile(juce::String::fromUTF8(c.name.data(), (int) c.name.size()));
        ASSERT_EQ(target.getFileName().toStdString(), c.name);

        EXPECT_EQ(file::replaceFileContents(target, toBlock("first")), WriteError::noError);
        // The mode set between the two writes must survive the second, which replaces an existing
        // file.
        setPermissions(target, 0640);
        EXPECT_EQ(file::replaceFileContents(target, toBlock("second")), WriteError::noError);
        EXPECT_EQ(readBytes(target), "second");
        EXPECT_EQ(permissionsOf(target), 0640);
        // Only the target stays; nothing made beside it during the replacement remains.
        EXPECT_EQ(testsupport::countEntries(folder.getFolder()), 1);
    }

    // A short name at the end of a path of 4095 bytes, the longest the system
    // opens: the hidden file's longer name must not make its path too long.
    TemporaryFolder folder;
    std::string path = folder.getFolder().getFullPathName().toStdString();
    const std::string name = "x.qarnlib";
    // Adds 200-byte folders while one more, plus the name, still leaves room under 4095 bytes.
    while (path.size() + 1 + 200 + 1 + name.size() < 4095)
    {
        path += "/" + std::string(200, 'f');
        ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path.size();
    }
    // Sizes the last folder so that path, slash, folder, slash and name total exactly 4095: last =
    // 4095 - path.size() - 2 - name.size().
    const auto last = 4095 - path.size() - 2 - name.size();
    path += "/" + std::string(last, 'g');
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    const auto target = juce::File(juce::String::fromUTF8(path.data(), (int) path.size())).getChildFile(name);
    ASSERT_EQ(target.getFullPathName().getNumBytesAsUTF8(), 4095u);

    EXPECT_EQ(file::replaceFileContents(target, toBlock("first")), WriteError::noError);
    EXPECT_EQ(file::replaceFileContents(target, toBlock("second")), WriteError::noError);
    EXPECT_EQ(readBytes(target), "second");
    EXPECT_EQ(testsupport::countEntries(target.getParentDirectory()), 1);
}

// A name one byte longer than the system takes is refused as a file that
// cannot be created, before anything is made in the folder: not as a failed
// write after a hidden file was made and filled.
TEST(FileReplacement, ANameLongerThanTheSystemTakesCannotBeCreatedAndNothingIsMade)
{
    const std::string extension = ".qarnlib";
    std::string accented;
    // Adds two-byte letters until letters and extension reach at least 256: it stops at 248 bytes,
    // so the name is 256 bytes, one over the limit.
    while (accented.size() + extension.size() < 256)
        accented += "\xc3\xa9";
    struct Case
    {
        const char* what;
        std::string name;
        WriteError expected;
    };
    // The 255-byte case shows the limit is not refused too early; the others are one byte over,
    // one over in two-byte letters, and far over.
    const Case cases[] = {
        { "255 bytes", std::string(255 - extension.size(), 'a') + extension, WriteError::noError },
        { "256 bytes", std::string(256 - extension.size(), 'b') + extension, WriteError::openFile },
        { "256 bytes of two-byte letters", accented + extension, WriteError::openFile },
        { "4000 bytes", std::string(4000, 'c'), WriteError::openFile },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        const auto target = folder.getFile(juce::String::fromUTF8(c.name.data(), (int) c.name.size()));
        ASSERT_EQ(target.getFileName().toStdString(), c.name);
        // stop() below returns what the watcher saw made in the folder during the call, each
        // reported as a failure when the name was to be refused.
        FolderCreationWatcher watcher(folder.getFolder());

        EXPECT_EQ(file::replaceFileContents(target, toBlock(bytesOfLength(100000, 'n'))), c.expected);

        const auto appeared = watcher.stop();
        // The accepted name must leave just the target in the folder.
        if (c.expected == WriteError::noError)
        {
            EXPECT_EQ(namesIn(folder.getFolder()), juce::StringArray(target.getFileName()));
            continue;
        }
        // A refused name leaves the folder empty and nothing may have appeared in it at any point.
        EXPECT_EQ(testsupport::countEntries(folder.getFolder()), 0);
        for (const auto& appearance : appeared)
            ADD_FAILURE() << appearance.name << " was made in the folder";
    }
}
