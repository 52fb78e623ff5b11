#include <gtest/gtest.h>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <string>
#include <thread>

#include "TeamFolders.h"
#include "file/FileReplacement.h"
#include "support/ExternalTools.h"
#include "support/FileSizeLimit.h"
#include "support/FolderCreationWatcher.h"
#include "support/HandBuiltZip.h"
#include "support/HelperProcess.h"
#include "support/OwnedProcess.h"
#include "support/PatternedBytes.h"

// A file its saver may write but a new file could not replace with its
// owner, group and access list (bob's own file of the group "other") is
// written in place. Its previous bytes are kept in a copy of bob's own
// beside it until the new ones are on the disk: a save killed on the way
// leaves them there, and a write that fails puts them back.

using file::WriteError;
using testsupport::FolderCreationWatcher;
using testsupport::bytesOfLength;
using namespace teamfolders;

namespace
{
// The file as it is, to tell that nothing about it changed.
struct FileState
{
    ino_t inode;
    juce::String access;
    std::string bytes;

    static FileState of(const juce::File& file)
    {
        return { statOf(file).st_ino, testsupport::accessOf(file), testsupport::readBytes(file) };
    }
    bool operator==(const FileState& other) const
    {
        return inode == other.inode && access == other.access && bytes == other.bytes;
    }
};

void setUpBobsFileOfAnotherGroup(const juce::File& target, const std::string& bytes)
{
    testsupport::writeBytes(target, bytes);
    setOwnerGroupModeAndList(target, bob.uid, other, 0640);
}
} // namespace

// Run as a process of its own: bob saves with the system's file size limit
// and its default for crossing it, which ends the process there, in the
// middle of writing the new bytes over the file.
TEST(SavesInPlaceHelper, DISABLED_SaveEndedByTheFileSizeLimit)
{
    const auto target = testsupport::helperSetting("SZO_SAVE_TARGET");
    const auto limit = (rlim_t) testsupport::helperSetting("SZO_SAVE_LIMIT").getLargeIntValue();
    const auto size = (size_t) testsupport::helperSetting("SZO_SAVE_SIZE").getLargeIntValue();
    ASSERT_TRUE(target.isNotEmpty() && limit > 0 && size > limit);
    const gid_t groups[] = { bob.ownGroup, team };
    ASSERT_EQ(::setgroups(2, groups), 0);
    ASSERT_EQ(::setresgid(bob.ownGroup, bob.ownGroup, bob.ownGroup), 0);
    ASSERT_EQ(::setresuid(bob.uid, bob.uid, bob.uid), 0);
    const rlimit noCore { 0, 0 };
    const rlimit fileSize { limit, limit };
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &noCore), 0);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &fileSize), 0);
    std::signal(SIGXFSZ, SIG_DFL);

    const auto result = file::replaceFileContents(juce::File(target), testsupport::toBlock(bytesOfLength(size, 'n')));

    ADD_FAILURE() << "the save was not ended by the limit: " << (int) result;
}

TEST(SavesInPlace, ASaveKilledWhileWritingLeavesThePreviousBytesInACopyOfTheSaversOwnBesideTheFile)
{
    SZO_SKIP_UNLESS_ROOT();
    SZO_SKIP_UNLESS_INSTALLED("setfacl");
    Folder folder(bob.uid, bob.ownGroup, 0755);
    const auto target = folder.getFile("lib.qarnlib");
    const auto copy = folder.getFile("lib.qarnlib.previous");
    const auto previous = bytesOfLength(3000, 'p');
    setUpBobsFileOfAnotherGroup(target, previous);
    const auto accessBefore = testsupport::accessOf(target);
    constexpr size_t limit = 64 * 1024;
    FolderCreationWatcher watcher(folder.getFolder(), FolderCreationWatcher::OtherUser { carol.uid, carol.ownGroup });

    {
        const auto self = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
        testsupport::OwnedProcess::Start start;
        start.commandLine = { self.getFullPathName().toStdString(),
                              "--gtest_filter=SavesInPlaceHelper.DISABLED_SaveEndedByTheFileSizeLimit",
                              "--gtest_also_run_disabled_tests" };
        start.environment = testsupport::environmentWith(
            { { "SZO_SAVE_TARGET", target.getFullPathName().toStdString() },
              { "SZO_SAVE_LIMIT", std::to_string(limit) },
              { "SZO_SAVE_SIZE", std::to_string(4 * limit) } });
        testsupport::OwnedProcess saver(start);
        ASSERT_TRUE(saver.hasStarted());
        ASSERT_TRUE(saver.waitForEnd(20000));
        ASSERT_EQ(saver.getEndingSignal(), std::optional<int>(SIGXFSZ)) << "exit status "
                                                                        << saver.getExitStatus().value_or(-1);
    }

    for (const auto& appearance : watcher.stop())
        EXPECT_FALSE(appearance.openedByReader) << "carol opened " << appearance.name;
    EXPECT_EQ(folder.names(), juce::StringArray({ "lib.qarnlib", "lib.qarnlib.previous" }));
    // The file was being written over, and keeps who may read it.
    EXPECT_EQ(testsupport::readBytes(target), bytesOfLength(limit, 'n'));
    EXPECT_EQ(testsupport::accessOf(target), accessBefore);
    // Its previous bytes are all in the copy, which only bob may read.
    EXPECT_EQ(testsupport::readBytes(copy), previous);
    const auto copyInfo = statOf(copy);
    EXPECT_EQ(copyInfo.st_uid, bob.uid);
    EXPECT_EQ(octal(copyInfo.st_mode & 07777), "0600");
    EXPECT_TRUE(mayRead(copy, bob));
    EXPECT_FALSE(mayRead(copy, carol));

    // The next save never takes the place of the copy a killed one left.
    std::optional<WriteError> result;
    ASSERT_TRUE(runAs(bob, [&] { result = file::replaceFileContents(target, testsupport::toBlock("saved again")); }));
    EXPECT_EQ(result, std::optional<WriteError>(WriteError::noError));
    EXPECT_EQ(testsupport::readBytes(target), "saved again");
    EXPECT_EQ(testsupport::readBytes(copy), previous);
    EXPECT_EQ(folder.names(), juce::StringArray({ "lib.qarnlib", "lib.qarnlib.previous" }));
}

// A write that fails (the file size limit, as a full disk) puts the
// previous bytes back; a copy that cannot be filled leaves the file as it
// was. Either way nothing stays beside it.
TEST(SavesInPlace, AWriteThatFailsLeavesTheFileExactlyAsItWasAndNothingBesideIt)
{
    SZO_SKIP_UNLESS_ROOT();
    SZO_SKIP_UNLESS_INSTALLED("setfacl");
    struct Case
    {
        const char* what;
        size_t previousSize;
        size_t savedSize;
    };
    const Case cases[] = {
        { "the new bytes pass the limit", 500, 2000 },
        { "the new bytes pass the limit by far", 900, 40000 },
        { "the copy of the previous bytes cannot be made", 1500, 200 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Folder folder(bob.uid, bob.ownGroup, 0755);
        const auto target = folder.getFile("lib.qarnlib");
        setUpBobsFileOfAnotherGroup(target, bytesOfLength(c.previousSize, 'p'));
        const auto before = FileState::of(target);

        std::optional<WriteError> result;
        {
            testsupport::FileSizeLimit limit(1000);
            ASSERT_TRUE(runAs(bob, [&] {
                result = file::replaceFileContents(target, testsupport::toBlock(bytesOfLength(c.savedSize, 'n')));
            }));
        }

        EXPECT_EQ(result, std::optional<WriteError>(WriteError::writeData));
        EXPECT_TRUE(FileState::of(target) == before) << testsupport::readBytes(target).size() << " bytes";
        EXPECT_EQ(folder.names(), juce::StringArray("lib.qarnlib"));
    }
}

namespace
{
// Runs the steps on a thread of its own, in a mount namespace of its own
// where a tmpfs of that size lies on the folder: first as root, then as
// the user. The rest of the machine never sees that file system, and it
// goes when the thread ends.
bool runOnASmallFileSystem(const juce::File& folder, const char* size, const std::function<void()>& asRoot,
                           const User& user, const std::function<void()>& asUser)
{
    bool ran = false;
    std::thread thread([&] {
        const auto path = folder.getFullPathName().toStdString();
        const auto options = std::string("size=") + size + ",mode=0755";
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) != 0)
            return;
        asRoot();
        ran = ::syscall(SYS_setgroups, user.groups.size(), user.groups.data()) == 0
              && ::syscall(SYS_setresgid, user.ownGroup, user.ownGroup, user.ownGroup) == 0
              && ::syscall(SYS_setresuid, user.uid, user.uid, user.uid) == 0;
        if (ran)
            asUser();
    });
    thread.join();
    return ran;
}
} // namespace

// The same on a full disk: a tmpfs of 64 KiB.
TEST(SavesInPlace, AWriteThatFailsOnAFullDiskLeavesTheFileExactlyAsItWas)
{
    SZO_SKIP_UNLESS_ROOT();
    struct Case
    {
        const char* what;
        size_t previousSize;
        size_t savedSize;
    };
    const Case cases[] = {
        { "the new bytes do not fit", 20 * 1024, 100 * 1024 },
        { "the copy of the previous bytes does not fit", 40 * 1024, 1024 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Folder mountPoint(0, 0, 0755);
        const auto target = mountPoint.getFile("lib.qarnlib");
        std::optional<FileState> before;
        std::optional<WriteError> result;
        std::optional<FileState> after;
        juce::StringArray names;
        const bool ran = runOnASmallFileSystem(
            mountPoint.getFolder(), "64k",
            [&] {
                ::chown(mountPoint.getFolder().getFullPathName().toRawUTF8(), bob.uid, bob.ownGroup);
                testsupport::writeBytes(target, bytesOfLength(c.previousSize, 'p'));
                ::chown(target.getFullPathName().toRawUTF8(), bob.uid, other);
                ::chmod(target.getFullPathName().toRawUTF8(), 0640);
                const auto info = statOf(target);
                before = FileState { info.st_ino, juce::String(octal(info.st_mode)) + " " + juce::String(info.st_uid)
                                                      + ":" + juce::String(info.st_gid),
                                     testsupport::readBytes(target) };
            },
            bob,
            [&] {
                result = file::replaceFileContents(target, testsupport::toBlock(bytesOfLength(c.savedSize, 'n')));
                const auto info = statOf(target);
                after = FileState { info.st_ino, juce::String(octal(info.st_mode)) + " " + juce::String(info.st_uid)
                                                     + ":" + juce::String(info.st_gid),
                                    testsupport::readBytes(target) };
                names = mountPoint.names();
            });
        if (!ran && !before)
            GTEST_SKIP() << "no tmpfs can be mounted here";
        ASSERT_TRUE(ran);
        ASSERT_TRUE(before && after);
        EXPECT_EQ(result, std::optional<WriteError>(WriteError::writeData));
        EXPECT_TRUE(*after == *before) << after->access << ", " << after->bytes.size() << " bytes";
        EXPECT_EQ(names, juce::StringArray("lib.qarnlib"));
    }
}
