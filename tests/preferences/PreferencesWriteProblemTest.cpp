/*
 * Checks findPreferencesWriteProblem against files, links and folders laid out afresh for each
 * case in a folder under /tmp. Some cases run the check on a thread acting as another user, and
 * these are skipped unless the test runs as root. A second test bind-mounts the folder read-only
 * inside a mount namespace private to one thread, and expects the system's own reason. A last test
 * checks that PreferencesWriteNotice hands out only the first real problem noted, and only once.
 */
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <system_error>
#include <thread>

#include "preferences/PreferencesWriteNotice.h"
#include "preferences/PreferencesWriteProblem.h"
#include "PreferencesWriteProblemPrinting.h"
#include "support/OtherUsers.h"

// What keeps the settings from being saved is told from the rights the
// program acts with, before anything is written: by the test's own user
// (root in CI, to whom a file without any write permission is read-only all
// the same, as no save replaces it), and by another user acting on a thread
// of its own, for whom permissions hold as for any user.

using x58316_preferences::findPreferencesWriteProblem;
using x58316_preferences::PreferencesWriteNotice;
using x58316_preferences::PreferencesWriteProblem;
using Kind = PreferencesWriteProblem::Kind;

namespace
{
// A user and group that exist only as numbers.
constexpr uid_t someUser = 4242;
// It has the same number as someUser; the file in the own-file case is given group 0 instead,
// which this user is not in.
constexpr gid_t someUsersGroup = 4242;

// A folder outside the test's private home, so that another user can reach
// it; removed with what is in it.
class ReachableFolder
{
public:
    // mkdtemp fills in the XXXXXX in pattern in place. If either mkdtemp or chmod fails, folder
    // stays the default juce::File, which each test asserts against. Mode 0755 lets the other user
    // enter and read the folder but not write to it.
    ReachableFolder()
    {
        char pattern[] = "/tmp/szo-preferences-XXXXXX";
        if (::mkdtemp(pattern) != nullptr && ::chmod(pattern, 0755) == 0)
            folder = juce::File(pattern);
    }
    ~ReachableFolder()
    {
        // Cases change the folder's mode to 0777 or 01777, so it is set back to 0755 before the
        // recursive delete.
        if (folder != juce::File())
        {
            ::chmod(folder.getFullPathName().toRawUTF8(), 0755);
            folder.deleteRecursively();
        }
    }
    const juce::File& get() const { return folder; }

private:
    juce::File folder;
};

// An ASSERT here that fails records the failure but returns only from this helper, not from the
// case that called it.
void setOwnerAndMode(const juce::File& file, uid_t owner, gid_t group, mode_t mode)
{
    const auto path = file.getFullPathName().toRawUTF8();
    ASSERT_EQ(::chown(path, owner, group), 0) << path;
    ASSERT_EQ(::chmod(path, mode), 0) << path;
}

struct Case
{
    const char* what;
    // Prepares the folder (root's, 0755) and gives the file that is checked.
    std::function<juce::File(const juce::File& folder)> prepare;
    // Only the check runs as someUser. prepare still runs as the test's own user, so the files it
    // makes are that user's.
    bool byAnotherUser;
    Kind expected;
    // The file named, when it is not the one checked.
    const char* namedFile;
};

// The text is written before the mode is set, so files meant to be 0444 or 0600 can still be
// created.
juce::File fileWithText(const juce::File& file, mode_t mode)
{
    file.replaceWithText("<PreferencesData/>");
    ::chmod(file.getFullPathName().toRawUTF8(), mode);
    return file;
}
} // namespace

TEST(PreferencesWriteProblem, IsFoundFromWhatTheUserMayDoToTheFileAndItsFolder)
{
    const Case cases[] = {
        { "a file of the user's own", [](const juce::File& f) { return fileWithText(f.getChildFile("p.xml"), 0644); },
          false, Kind::none, nullptr },
        { "no file yet, in a folder the user may write", [](const juce::File& f) { return f.getChildFile("p.xml"); },
          false, Kind::none, nullptr },
        { "a read-only file", [](const juce::File& f) { return fileWithText(f.getChildFile("p.xml"), 0444); }, false,
          Kind::readOnlyFile, nullptr },
        { "a link to a read-only file elsewhere",
          [](const juce::File& f) {
              // The link's target is relative, so it resolves against the folder holding p.xml.
              // The problem is expected to name the real file, not the link.
              EXPECT_TRUE(f.getChildFile("elsewhere").createDirectory());
              fileWithText(f.getChildFile("elsewhere/real.xml"), 0444);
              EXPECT_EQ(::symlink("elsewhere/real.xml", f.getChildFile("p.xml").getFullPathName().toRawUTF8()), 0);
              return f.getChildFile("p.xml");
          },
          false, Kind::readOnlyFile, "elsewhere/real.xml" },
        { "a folder with the file's name",
          [](const juce::File& f) {
              // A directory standing where the file should be is expected to give notAFile.
              EXPECT_TRUE(f.getChildFile("p.xml").createDirectory());
              return f.getChildFile("p.xml");
          },
          false, Kind::notAFile, nullptr },
        { "a missing folder that could not be made",
          [](const juce::File& f) { return f.getChildFile("gone/p.xml"); }, false, Kind::refusedBySystem, nullptr },
        // As another user, in a folder of root's (0755) unless said.
        { "no file, in a folder the user may not write",
          [](const juce::File& f) { return f.getChildFile("p.xml"); }, true, Kind::folderNotWritable, nullptr },
        { "another user's file the user may write, in a folder the user may not write",
          [](const juce::File& f) { return fileWithText(f.getChildFile("p.xml"), 0666); }, true,
          Kind::folderNotWritable, nullptr },
        { "another user's file the user may write",
          [](const juce::File& f) {
              ::chmod(f.getFullPathName().toRawUTF8(), 0777);
              // The folder is made 0777, so the other user may write both the folder and the 0666
              // file; no problem is expected.
              return fileWithText(f.getChildFile("p.xml"), 0666);
          },
          true, Kind::none, nullptr },
        { "the user's own file, of a group the user is not in",
          [](const juce::File& f) {
              ::chmod(f.getFullPathName().toRawUTF8(), 0777);
              const auto file = fileWithText(f.getChildFile("p.xml"), 0600);
              // The file is given to someUser with group 0 and mode 0600. The owner's bits alone
              // allow the write, so none is expected.
              setOwnerAndMode(file, someUser, 0, 0600);
              return file;
          },
          true, Kind::none, nullptr },
        { "another user's file everybody reads, in a folder the user may write",
          [](const juce::File& f) {
              ::chmod(f.getFullPathName().toRawUTF8(), 0777);
              // The file itself is 0644 and not writable by the other user, but the folder is, and
              // the file can be read; none is expected.
              return fileWithText(f.getChildFile("p.xml"), 0644);
          },
          true, Kind::none, nullptr },
        { "another user's file not everybody reads, in a folder the user may write",
          [](const juce::File& f) {
              ::chmod(f.getFullPathName().toRawUTF8(), 0777);
              // With mode 0640 the other user can't even read the file, so othersFile is expected.
              return fileWithText(f.getChildFile("p.xml"), 0640);
          },
          true, Kind::othersFile, nullptr },
        { "another user's file the user may write, in a sticky folder everybody may write",
          [](const juce::File& f) {
              ::chmod(f.getFullPathName().toRawUTF8(), 01777);
              // In a folder with the sticky bit (01777), only a file's owner may rename or delete
              // it. So even a 0666 file of root's is expected to give othersFile.
              return fileWithText(f.getChildFile("p.xml"), 0666);
          },
          true, Kind::othersFile, nullptr },
        { "another user's file in a sticky folder the user may write",
          [](const juce::File& f) {
              ::chmod(f.getFullPathName().toRawUTF8(), 01777);
              return fileWithText(f.getChildFile("p.xml"), 0644);
          },
          true, Kind::othersFile, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Changing the thread's user and groups needs root. Without root, only these cases are
        // skipped, and the rest still run.
        if (c.byAnotherUser && ::geteuid() != 0)
        {
            std::cout << "skipped (acting as another user needs root): " << c.what << "\n";
            continue;
        }
        // Each case gets its own folder, so modes and files from one case never reach the next.
        ReachableFolder folder;
        ASSERT_NE(folder.get(), juce::File());
        const auto checked = c.prepare(folder.get());

        std::optional<PreferencesWriteProblem> found;
        // The check runs on a thread acting as someUser, with someUsersGroup as its group list.
        // ASSERT_TRUE fails the case if that thread could not be run.
        if (c.byAnotherUser)
            ASSERT_TRUE(testsupport::runOnThreadAs(someUser, { someUsersGroup }, {}, 0,
                                                   [&] { found = findPreferencesWriteProblem(checked); }));
        else
            found = findPreferencesWriteProblem(checked);

        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->kind, c.expected);
        // The file is compared only when a problem is expected. In the link case,
        // folder/elsewhere/real.xml is expected rather than the checked link.
        if (c.expected != Kind::none)
            EXPECT_EQ(found->file.getFullPathName(),
                      (c.namedFile != nullptr ? folder.get().getChildFile(c.namedFile) : checked).getFullPathName());
        // A system reason must be present for refusedBySystem and for no other kind.
        EXPECT_EQ(found->systemReason.isNotEmpty(), c.expected == Kind::refusedBySystem) << found->systemReason;
        // Nothing was written, made or changed to find out.
        if (checked.existsAsFile())
            EXPECT_EQ(checked.loadFileAsString(), "<PreferencesData/>");
        EXPECT_FALSE(folder.get().getChildFile("gone").exists());
        // At most two entries are allowed: p.xml, plus "elsewhere" in the link case. Any third
        // entry means the check created something.
        EXPECT_LE(folder.get().getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 2);
    }
}

// A folder the user may write by its permissions, on a file system mounted
// read-only: the system's own reason is told. The mount is seen by one
// thread alone, in a mount namespace of its own.
TEST(PreferencesWriteProblem, TellsTheSystemsReasonForAReadOnlyFileSystem)
{
    ReachableFolder folder;
    ASSERT_NE(folder.get(), juce::File());
    const auto file = fileWithText(folder.get().getChildFile("p.xml"), 0644);
    const auto path = folder.get().getFullPathName().toStdString();

    std::optional<PreferencesWriteProblem> found;
    bool mounted = false;
    std::thread thread([&] {
        // unshare(CLONE_NEWNS) gives only this thread a new mount namespace. Making / recursively
        // private keeps the next mounts from spreading outside it. The folder is bind-mounted onto
        // itself and then remounted read-only, because Linux applies MS_RDONLY to a bind mount
        // only on remount.
        mounted = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
                  && ::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0
                  && ::mount(nullptr, path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        if (mounted)
            found = findPreferencesWriteProblem(file);
    });
    // The join comes before mounted and found are read on this thread.
    thread.join();
    // A failure at any mount step, e.g. without the right to mount, skips the test instead of
    // failing it.
    if (!mounted)
        GTEST_SKIP() << "this system does not let a thread mount a folder read-only for itself";

    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->kind, Kind::refusedBySystem);
    EXPECT_EQ(found->file.getFullPathName(), file.getFullPathName());
    // The expected text is the standard message for EROFS, the read-only file system error.
    EXPECT_EQ(found->systemReason, juce::String(std::generic_category().message(EROFS)));
    // The others saw no such mount.
    EXPECT_EQ(findPreferencesWriteProblem(file).kind, Kind::none);
}

TEST(PreferencesWriteNotice, TellsTheFirstProblemNotedOnceAndNothingWithoutOne)
{
    PreferencesWriteProblem readOnly;
    readOnly.kind = Kind::readOnlyFile;
    readOnly.file = juce::File("/a/p.xml");
    PreferencesWriteProblem failed;
    failed.kind = Kind::saveFailed;
    failed.file = juce::File("/b/p.xml");

    PreferencesWriteNotice notice;
    // A default-constructed problem is noted, and nothing is expected to be told for it.
    notice.note({});
    EXPECT_FALSE(notice.takeProblemToTell().has_value()) << "none is no problem";

    notice.note(readOnly);
    notice.note(failed);
    // Both problems were noted, but the first one, readOnly, is expected back.
    const auto told = notice.takeProblemToTell();
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(told->kind, Kind::readOnlyFile);
    EXPECT_EQ(told->file.getFullPathName(), readOnly.file.getFullPathName());

    // After one problem has been taken, a later one is not told again.
    notice.note(failed);
    EXPECT_FALSE(notice.takeProblemToTell().has_value()) << "told twice";
}
