#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "file/FileReplacement.h"
#include "support/FolderEntries.h"
#include "support/HandBuiltZip.h"
#include "support/MalformedUtf8.h"
#include "support/TemporaryFolder.h"

using file::WriteError;
using namespace testsupport;

namespace
{
// A fresh sticky folder everybody may write to, as /tmp is; removed with
// whatever is in it.
struct StickyFolder
{
    std::string path;

    StickyFolder()
    {
        char pattern[] = "/tmp/szo-sticky-XXXXXX";
        if (::mkdtemp(pattern) != nullptr && ::chmod(pattern, 01777) == 0)
            path = pattern;
    }
    ~StickyFolder()
    {
        if (!path.empty())
            juce::File(path).deleteRecursively();
    }
};

// Makes the link as another user, in a child process that becomes that user
// first. Empty when it could be made; otherwise why not.
std::string makeLinkAs(uid_t user, gid_t group, const std::string& target, const std::string& link)
{
    const pid_t child = ::fork();
    if (child < 0)
        return "fork failed";
    if (child == 0)
    {
        if (::setgid(group) != 0 || ::setuid(user) != 0)
            ::_exit(2);
        ::_exit(::symlink(target.c_str(), link.c_str()) == 0 ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return "the child making the link did not end normally";
    if (WEXITSTATUS(status) == 2)
        return "cannot become the other user";
    if (WEXITSTATUS(status) != 0)
        return "the other user cannot make the link";
    return {};
}

uid_t ownerOf(const std::string& path)
{
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_uid;
}

// The other user the tests make links as ("nobody"), or why there is none
// to be: only root can act as another user.
struct OtherUser
{
    uid_t user = 0;
    gid_t group = 0;
    std::string whyNot;
};

OtherUser anotherUser()
{
    if (::geteuid() != 0)
        return { 0, 0, "making a link as another user needs root; this test runs as uid " + std::to_string(::geteuid()) };
    const auto* nobody = ::getpwnam("nobody");
    if (nobody == nullptr)
        return { 0, 0, "there is no user \"nobody\" to make the link" };
    return { nobody->pw_uid, nobody->pw_gid, {} };
}
} // namespace

// Anybody can put a link into /tmp. A save through another user's link
// there, to the file or to a folder on the way, is refused before anything
// is written, as the system's protected-links rule refuses to follow it; the
// user's own link there, and one that belongs to the folder's owner, are
// followed as before.
TEST(FileReplacement, AnotherUsersLinkInAStickyFolderIsNotFollowed)
{
    const auto other = anotherUser();
    if (!other.whyNot.empty())
        GTEST_SKIP() << other.whyNot;
    const uid_t otherUser = other.user;
    const gid_t otherGroup = other.group;

    TemporaryFolder own;
    const auto victim = own.getFile("victim.qarnlib");
    writeBytes(victim, "ours");
    StickyFolder sticky;
    ASSERT_FALSE(sticky.path.empty());

    const auto othersLink = sticky.path + "/link.qarnlib";
    const auto othersFolderLink = sticky.path + "/folder";
    for (const auto& [target, link] : { std::pair(victim.getFullPathName().toStdString(), othersLink),
                                        std::pair(own.getFolder().getFullPathName().toStdString(), othersFolderLink) })
    {
        const auto whyNot = makeLinkAs(otherUser, otherGroup, target, link);
        if (!whyNot.empty())
            GTEST_SKIP() << whyNot;
    }
    ASSERT_EQ(ownerOf(othersLink), otherUser);

    // Our own link in an ordinary folder that leads to the other user's link:
    // the step through it is refused all the same.
    const auto ownLink = own.getFile("own-link.qarnlib");
    ASSERT_EQ(::symlink(othersLink.c_str(), ownLink.getFullPathName().toRawUTF8()), 0);

    for (const auto& name : { othersLink, othersFolderLink + "/victim.qarnlib",
                              ownLink.getFullPathName().toStdString() })
    {
        EXPECT_EQ(file::replaceFileContents(juce::File(name), toBlock("theirs")), WriteError::openFile) << name;
        EXPECT_EQ(readBytes(victim), "ours") << name;
    }
    EXPECT_EQ(testsupport::countEntries(juce::File(sticky.path)), 2);
    EXPECT_EQ(testsupport::countEntries(own.getFolder()), 2);

    // The user's own link in the sticky folder is followed.
    const auto rootsLink = sticky.path + "/roots.qarnlib";
    ASSERT_EQ(::symlink(victim.getFullPathName().toRawUTF8(), rootsLink.c_str()), 0);
    EXPECT_EQ(file::replaceFileContents(juce::File(rootsLink), toBlock("saved")), WriteError::noError);
    EXPECT_EQ(readBytes(victim), "saved");
    EXPECT_TRUE(juce::File(rootsLink).isSymbolicLink());

    // So is a link of the folder's owner: it is theirs to put there.
    ASSERT_EQ(::chown(sticky.path.c_str(), otherUser, otherGroup), 0);
    EXPECT_EQ(file::replaceFileContents(juce::File(othersLink), toBlock("again")), WriteError::noError);
    EXPECT_EQ(readBytes(victim), "again");
}

// The rule is about folders where anybody may put a link and nobody may
// remove another's: only a folder both sticky and writable by everybody
// refuses another user's link; either bit alone does not.
TEST(FileReplacement, OnlyAFolderBothStickyAndWritableByEverybodyRefusesAnotherUsersLink)
{
    const auto other = anotherUser();
    if (!other.whyNot.empty())
        GTEST_SKIP() << other.whyNot;

    TemporaryFolder own;
    const auto victim = own.getFile("victim.qarnlib");
    writeBytes(victim, "ours");
    StickyFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const auto othersLink = folder.path + "/link.qarnlib";
    const auto whyNot = makeLinkAs(other.user, other.group, victim.getFullPathName().toStdString(), othersLink);
    if (!whyNot.empty())
        GTEST_SKIP() << whyNot;

    const struct
    {
        mode_t folderMode;
        WriteError expected;
    } cases[] = {
        { 01777, WriteError::openFile },
        { 00777, WriteError::noError },
        { 01770, WriteError::noError },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "folder mode " << std::oct << c.folderMode);
        ASSERT_EQ(::chmod(folder.path.c_str(), c.folderMode), 0);
        writeBytes(victim, "ours");

        EXPECT_EQ(file::replaceFileContents(juce::File(othersLink), toBlock("saved")), c.expected);
        EXPECT_EQ(readBytes(victim), c.expected == WriteError::noError ? "saved" : "ours");
        EXPECT_TRUE(juce::File(othersLink).isSymbolicLink());
        EXPECT_EQ(testsupport::countEntries(juce::File(folder.path)), 1);
    }
}

// A link whose target is not well-formed UTF-8 is not followed: read
// leniently, the overlong forms of "." would make its target climb out of
// its folder to another file.
TEST(FileReplacement, ALinkWhoseTargetIsMalformedUtf8IsRefusedAndNothingIsWritten)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.getFile("d").createDirectory());
    const auto other = folder.getFile("v.qarnlib");
    writeBytes(other, "untouched");
    const auto link = folder.getFile("link.qarnlib");
    for (const auto& c : malformedUtf8())
    {
        link.deleteFile();
        const auto target = "d/" + c.bytes + c.bytes + "/v.qarnlib";
        ASSERT_EQ(::symlink(target.c_str(), link.getFullPathName().toRawUTF8()), 0);
        EXPECT_EQ(file::replaceFileContents(link, toBlock("new")), WriteError::openFile) << c.what;
        EXPECT_EQ(readBytes(other), "untouched") << c.what;
        EXPECT_EQ(testsupport::countEntries(folder.getFolder()), 3) << c.what;
        EXPECT_EQ(testsupport::countEntries(folder.getFile("d")), 0) << c.what;
    }
}
