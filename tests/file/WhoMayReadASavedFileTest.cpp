#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EveryKindOfSavedFile.h"
#include "TeamFolders.h"
#include "file/FileReplacement.h"
#include "file/PresetFileManager.h"
#include "preferences/PreferencesData.h"
#include "support/ExternalTools.h"
#include "support/FolderCreationWatcher.h"
#include "support/HandBuiltZip.h"
#include "support/OtherUsers.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedUmask.h"

// Who may read a file is its owner, its group, its mode and its access list
// (ACL) together. A save keeps them all, and another user who may not read
// the file cannot read its next contents at any moment: checked from that
// user's side (nobody's), by a process that tries to open every file the
// moment it appears or changes in the folder, and once the save is done.
// Only root can act as other users, as the tests do here and in CI.

using file::WriteError;
using testsupport::FolderCreationWatcher;
using testsupport::ScopedUmask;

namespace
{
constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;
// A user and a group that exist only as numbers: nobody else belongs to them.
constexpr uid_t someUser = 4242;
constexpr gid_t someUsersGroup = 4242;

const FolderCreationWatcher::OtherUser nobodyReading { nobody, nogroup };

// How a folder others share is set up.
enum class Sharing
{
    plain,
    newFilesTakeItsGroup, // setgid, of group nogroup
    defaultListLetsNobodyRead, // setfacl -d -m u:nobody:rx (x: nobody enters the folders made in it)
};

// A folder outside the test's private home, which nobody may enter, set up
// as asked; removed with what is in it.
class SharedFolder : public teamfolders::Folder
{
public:
    explicit SharedFolder(Sharing sharing)
        : Folder(::geteuid(), sharing == Sharing::newFilesTakeItsGroup ? nogroup : ::getegid(),
                 sharing == Sharing::newFilesTakeItsGroup ? 02755 : 0755,
                 sharing == Sharing::defaultListLetsNobodyRead ? "u:nobody:rx" : "")
    {
    }
};

using teamfolders::octal;

const char* describe(Sharing sharing)
{
    switch (sharing)
    {
    case Sharing::plain:
        return "a plain folder";
    case Sharing::newFilesTakeItsGroup:
        return "a folder whose new files take its group";
    case Sharing::defaultListLetsNobodyRead:
        return "a folder whose default access list lets nobody read";
    }
    return "";
}

// Gives the file exactly that owner, group and mode, and no access list.
void setOwnerGroupAndMode(const juce::File& file, uid_t owner, gid_t group, mode_t mode)
{
    const auto path = file.getFullPathName().toRawUTF8();
    ASSERT_TRUE(testsupport::setAccessList({ "-b" }, file));
    ASSERT_EQ(::chown(path, owner, group), 0);
    ASSERT_EQ(::chmod(path, mode), 0);
}

// Every file that appeared while the other user watched; fails for each one
// that user could open.
int expectNobodyOpenedAny(const std::vector<FolderCreationWatcher::Appearance>& appearances, const std::string& what)
{
    int hiddenSeen = 0;
    for (const auto& appearance : appearances)
    {
        EXPECT_FALSE(appearance.openedByReader)
            << what << ": nobody opened " << appearance.name << ", seen as " << octal(appearance.widestMode);
        if (appearance.modeSeen && appearance.name.front() == '.')
            ++hiddenSeen;
    }
    return hiddenSeen;
}

// Every kind of file the user saves, by its own writer, and the
// application's own files, in a configuration folder that is a shared one.
struct KindSaved
{
    std::string what;
    std::function<juce::File(const juce::File& folder)> target;
    std::function<void(const juce::File& target)> save;
};

std::vector<KindSaved> everyKindSaved()
{
    using x58316_file::PresetFileManager;
    using x58316_preferences::PreferencesData;
    std::vector<KindSaved> kinds;
    for (const auto& kind : testsupport::everyKindOfSavedFile())
        kinds.push_back({ kind.what, [name = kind.name](const juce::File& folder) { return folder.getChildFile(name); },
                          [save = kind.save](const juce::File& target) {
                              ASSERT_EQ(save(target), WriteError::noError);
                          } });
    // The preferences are saved when the store goes.
    kinds.push_back({ "preferences", [](const juce::File&) { return PreferencesData::getPreferencesFile(); },
                      [](const juce::File&) {
                          if (!PreferencesData::hasInstance())
                              PreferencesData::getInstance();
                          delete PreferencesData::getInstance();
                      } });
    // A preset imported again replaces the stored one.
    kinds.push_back({ "stored preset",
                      [](const juce::File&) {
                          return PresetFileManager::getPresetFolder().getChildFile(
                              PresetFileManager::makeStoredFileName("Shared"));
                      },
                      [](const juce::File& target) {
                          x58316_data::PresetData preset;
                          preset.information.dataID = "Shared";
                          const auto presetFile = target.getParentDirectory().getParentDirectory().getChildFile(
                              "Shared.qarnpreset");
                          ASSERT_EQ(x58316_file::PresetFileWriter(preset).write(presetFile), WriteError::noError);
                          EXPECT_TRUE(PresetFileManager::getInstance()->importPresetFile(presetFile));
                          delete PresetFileManager::getInstance();
                      } });
    return kinds;
}
} // namespace

// A private file (of root's group, where nobody is not a member), saved in a
// folder others share. Everything already in the folder is as private.
TEST(WhoMayReadASavedFile, NobodyReadsAPrivateFileOfAnyKindSavedInASharedFolder)
{
    SZO_SKIP_UNLESS_ROOT();
    SZO_SKIP_UNLESS_INSTALLED("setfacl");
    struct Case
    {
        mode_t mode;
        mode_t umask;
    };
    const Case cases[] = { { 0640, 022 }, { 0660, 022 }, { 0640, 077 } };
    for (const auto sharing : { Sharing::newFilesTakeItsGroup, Sharing::defaultListLetsNobodyRead })
        for (const auto& c : cases)
            for (const auto& kind : everyKindSaved())
            {
                const auto what = kind.what + ", " + octal(c.mode) + " under umask " + octal(c.umask) + ", in "
                                  + describe(sharing);
                SharedFolder folder(sharing);
                testsupport::ScopedEnvironment configuration;
                configuration.set("XDG_CONFIG_HOME", folder.getFolder().getFullPathName().toRawUTF8());
                const auto target = kind.target(folder.getFolder());
                kind.save(target);
                for (const auto& existing : target.getParentDirectory().findChildFiles(juce::File::findFiles, false))
                    setOwnerGroupAndMode(existing, 0, 0, c.mode);
                const auto before = testsupport::accessOf(target);
                ASSERT_FALSE(testsupport::userMayRead(target, nobody, nogroup)) << what;
                ScopedUmask mask(c.umask);
                FolderCreationWatcher watcher(target.getParentDirectory(), nobodyReading);

                kind.save(target);

                expectNobodyOpenedAny(watcher.stop(), what);
                EXPECT_FALSE(testsupport::userMayRead(target, nobody, nogroup)) << what;
                EXPECT_EQ(testsupport::accessOf(target), before) << what;
            }
}

// Large enough that writing and syncing it takes far longer than the
// watcher needs to try the hidden copy before it is renamed.
TEST(WhoMayReadASavedFile, NobodyOpensTheHiddenCopyOfALargeFileWhileItIsWritten)
{
    SZO_SKIP_UNLESS_ROOT();
    SZO_SKIP_UNLESS_INSTALLED("setfacl");
    const std::string bytes(16 * 1024 * 1024, 'l');
    for (const auto sharing : { Sharing::newFilesTakeItsGroup, Sharing::defaultListLetsNobodyRead })
    {
        const std::string what = describe(sharing);
        SharedFolder folder(sharing);
        const auto target = folder.getFile("large.qarnlib");
        testsupport::writeBytes(target, "previous");
        setOwnerGroupAndMode(target, 0, 0, 0640);
        ScopedUmask usual(022);
        FolderCreationWatcher watcher(folder.getFolder(), nobodyReading);

        ASSERT_EQ(file::replaceFileContents(target, testsupport::toBlock(bytes)), WriteError::noError) << what;

        EXPECT_GT(expectNobodyOpenedAny(watcher.stop(), what), 0)
            << what << ": the hidden copy was never tried, so this proves nothing";
        EXPECT_FALSE(testsupport::userMayRead(target, nobody, nogroup)) << what;
        EXPECT_EQ(testsupport::readBytes(target).size(), bytes.size()) << what;
    }
}

// The people a file is shared with, through its group or its own access
// list, still have it after a save, and nobody else gets it.
TEST(WhoMayReadASavedFile, ASavedFileKeepsItsOwnerGroupModeAndAccessList)
{
    SZO_SKIP_UNLESS_ROOT();
    SZO_SKIP_UNLESS_INSTALLED("setfacl");
    struct Case
    {
        const char* what;
        Sharing sharing;
        uid_t owner;
        gid_t group;
        mode_t mode;
        juce::StringArray ownList; // setfacl -m, after the mode
        bool nobodyMayRead;
    };
    const Case cases[] = {
        { "shared with its group", Sharing::plain, 0, nogroup, 0640, {}, true },
        { "shared with its group, in a folder whose new files take another", Sharing::newFilesTakeItsGroup, 0,
          someUsersGroup, 0660, {}, false },
        { "shared through its own list", Sharing::plain, 0, 0, 0600, { "u:nobody:r" }, true },
        { "a list whose mask allows less than its entries", Sharing::plain, 0, 0, 0600, { "u:nobody:rw,g::rw,m::r" },
          true },
        { "a list of its own in a folder whose default list differs", Sharing::defaultListLetsNobodyRead, 0, 0, 0600,
          { "u:4242:rw" }, false },
        { "another user's file", Sharing::plain, someUser, someUsersGroup, 0604, {}, true },
        { "another user's file with a list, set-group-ID", Sharing::plain, someUser, nogroup, 02640, { "u:nobody:-" },
          false },
    };
    for (const auto& c : cases)
    {
        SharedFolder folder(c.sharing);
        const auto target = folder.getFile("shared.qarnlib");
        testsupport::writeBytes(target, "previous");
        setOwnerGroupAndMode(target, c.owner, c.group, c.mode);
        if (!c.ownList.isEmpty())
            ASSERT_TRUE(testsupport::setAccessList({ "-m", c.ownList.joinIntoString(",") }, target)) << c.what;
        const auto before = testsupport::accessOf(target);
        ASSERT_EQ(testsupport::userMayRead(target, nobody, nogroup), c.nobodyMayRead) << c.what;
        ScopedUmask usual(022);

        ASSERT_EQ(file::replaceFileContents(target, testsupport::toBlock("saved")), WriteError::noError) << c.what;

        EXPECT_EQ(testsupport::accessOf(target), before) << c.what;
        EXPECT_EQ(testsupport::userMayRead(target, nobody, nogroup), c.nobodyMayRead) << c.what;
        EXPECT_EQ(testsupport::readBytes(target), "saved") << c.what;
    }
}

// A user who is not root cannot give a file a group they are not in, nor
// to another user, and a system may refuse to tell, set or take away an
// access list. A new file then cannot have who may read the file: the save
// writes into the file itself where the user may write it, which keeps its
// owner, group, mode and access list without the system's help. Where the
// user may not write it, it is replaced only when everybody may read it and
// the new file can have no list; else the save is refused with the reason,
// the file stays as it was and nothing stays beside it.
TEST(WhoMayReadASavedFile, ASaveThatANewFileCannotKeepWhoMayReadWritesIntoTheFileOrIsRefused)
{
    SZO_SKIP_UNLESS_ROOT();
    SZO_SKIP_UNLESS_INSTALLED("setfacl");
    enum class Way
    {
        newFile,  // another file, keeping owner, group, mode and list
        inPlace,  // the same file, keeping them
        refused,  // the file as it was
    };
    struct Case
    {
        const char* what;
        Sharing sharing;
        mode_t folderMode;
        gid_t folderGroup;
        uid_t owner;
        gid_t group;
        mode_t mode;
        juce::StringArray ownList;
        std::vector<gid_t> usersGroups;
        std::vector<long> refusedCalls;
        int refusal;
        WriteError expected;
        Way way;
    };
    const std::vector<gid_t> ownGroupOnly { someUsersGroup };
    const Case cases[] = {
        { "a group the user is not in", Sharing::plain, 0755, someUsersGroup, someUser, nogroup, 0660, {},
          ownGroupOnly, {}, 0, WriteError::noError, Way::inPlace },
        { "a folder whose new files take its group, a file of a group the user is not in",
          Sharing::newFilesTakeItsGroup, 02755, nogroup, someUser, 0, 0660, {}, ownGroupOnly, {}, 0,
          WriteError::noError, Way::inPlace },
        { "a list the system will not set", Sharing::plain, 0755, someUsersGroup, someUser, someUsersGroup, 0660,
          { "u:nobody:r" }, ownGroupOnly, { SYS_fsetxattr }, EOPNOTSUPP, WriteError::noError, Way::inPlace },
        { "a folder's default list the system will not take away", Sharing::defaultListLetsNobodyRead, 0755,
          someUsersGroup, someUser, someUsersGroup, 0660, {}, ownGroupOnly, { SYS_fremovexattr }, EOPNOTSUPP,
          WriteError::noError, Way::inPlace },
        { "a list the system will not tell", Sharing::plain, 0755, someUsersGroup, someUser, someUsersGroup, 0660, {},
          ownGroupOnly, { SYS_lgetxattr }, EACCES, WriteError::noError, Way::inPlace },
        // New files take the folder's group, which the user need not be in.
        { "a folder whose new files take its group, a file of that group", Sharing::newFilesTakeItsGroup, 02755,
          nogroup, someUser, nogroup, 0660, {}, ownGroupOnly, {}, 0, WriteError::noError, Way::newFile },
        { "a group the user is in", Sharing::plain, 0755, someUsersGroup, someUser, nogroup, 0660, { "u:nobody:r" },
          { someUsersGroup, nogroup }, {}, 0, WriteError::noError, Way::newFile },
        // Only root may give a file away: another user's file keeps its owner.
        { "another user's file the user may write", Sharing::plain, 0755, someUsersGroup, nobody, someUsersGroup,
          0660, {}, ownGroupOnly, {}, 0, WriteError::noError, Way::inPlace },
        // Another user's file everybody reads, which the user may not write:
        // whether the new file lets somebody else in is not guessed at.
        { "a list the system will not tell, a file everybody reads", Sharing::plain, 0755, someUsersGroup, nobody,
          nogroup, 0644, {}, ownGroupOnly, { SYS_lgetxattr }, EACCES, WriteError::notWritableByUser, Way::refused },
        { "a folder's default list the system will not take away, a file everybody reads",
          Sharing::defaultListLetsNobodyRead, 0755, someUsersGroup, nobody, nogroup, 0644, {}, ownGroupOnly,
          { SYS_fremovexattr }, EOPNOTSUPP, WriteError::notWritableByUser, Way::refused },
    };
    for (const auto& c : cases)
    {
        SharedFolder folder(c.sharing);
        const auto path = folder.getFolder().getFullPathName().toRawUTF8();
        ASSERT_EQ(::chown(path, someUser, c.folderGroup), 0);
        ASSERT_EQ(::chmod(path, c.folderMode), 0);
        const auto target = folder.getFile("shared.qarnlib");
        testsupport::writeBytes(target, "previous");
        setOwnerGroupAndMode(target, c.owner, c.group, c.mode);
        if (!c.ownList.isEmpty())
            ASSERT_TRUE(testsupport::setAccessList({ "-m", c.ownList.joinIntoString(",") }, target)) << c.what;
        const auto before = testsupport::accessOf(target);
        struct stat previous {};
        ASSERT_EQ(::stat(target.getFullPathName().toRawUTF8(), &previous), 0);

        std::optional<WriteError> result;
        ASSERT_TRUE(testsupport::runOnThreadAs(someUser, c.usersGroups, c.refusedCalls, c.refusal, [&] {
            result = file::replaceFileContents(target, testsupport::toBlock("saved"));
        })) << c.what;

        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(*result, c.expected) << c.what;
        EXPECT_EQ(folder.names(), juce::StringArray("shared.qarnlib")) << c.what;
        struct stat after {};
        ASSERT_EQ(::stat(target.getFullPathName().toRawUTF8(), &after), 0);
        EXPECT_EQ(testsupport::accessOf(target), before) << c.what;
        EXPECT_EQ(after.st_ino == previous.st_ino, c.way != Way::newFile) << c.what;
        EXPECT_EQ(testsupport::readBytes(target), c.way == Way::refused ? "previous" : "saved") << c.what;
    }
}

// Nothing is replaced: the new file gets what the system gives any new file
// there, the folder's default access list in place of the umask, and the
// folder's group where new files take it. A private file is its maker's
// alone there too.
TEST(WhoMayReadASavedFile, ANewFileGetsWhatTheFolderGivesAnyNewFile)
{
    SZO_SKIP_UNLESS_ROOT();
    SZO_SKIP_UNLESS_INSTALLED("setfacl");
    struct Case
    {
        const char* what;
        Sharing sharing;
        juce::StringArray defaultList; // setfacl -d -m, besides the sharing's
        mode_t umask;
        mode_t sharedMode;
        bool nobodyReadsShared;
        gid_t group;
    };
    const Case cases[] = {
        { "a default list open to all, in place of the umask", Sharing::plain, { "u::rw,g::rw,o::rw" }, 077, 0666, true,
          0 },
        // The folder (0755) gave its default list r-x for the group and others.
        { "a default list that lets nobody read", Sharing::defaultListLetsNobodyRead, {}, 077, 0644, true, 0 },
        { "a folder whose new files take its group", Sharing::newFilesTakeItsGroup, {}, 022, 0644, true, nogroup },
        { "a folder whose new files take its group, a narrow umask", Sharing::newFilesTakeItsGroup, {}, 027, 0640,
          true, nogroup },
    };
    for (const auto& c : cases)
    {
        SharedFolder folder(c.sharing);
        if (!c.defaultList.isEmpty())
            ASSERT_TRUE(testsupport::setAccessList({ "-d", "-m", c.defaultList.joinIntoString(",") },
                                                   folder.getFolder()));
        ScopedUmask mask(c.umask);
        const auto shared = folder.getFile("new.qarnlib");
        const auto own = folder.getFile("own.bin");

        ASSERT_EQ(file::replaceFileContents(shared, testsupport::toBlock("new")), WriteError::noError) << c.what;
        ASSERT_EQ(file::replacePrivateFileContents(own, testsupport::toBlock("own")), WriteError::noError) << c.what;

        struct stat sharedInfo {}, ownInfo {};
        ASSERT_EQ(::stat(shared.getFullPathName().toRawUTF8(), &sharedInfo), 0);
        ASSERT_EQ(::stat(own.getFullPathName().toRawUTF8(), &ownInfo), 0);
        EXPECT_EQ(octal(sharedInfo.st_mode & 07777), octal(c.sharedMode)) << c.what;
        EXPECT_EQ(testsupport::userMayRead(shared, nobody, nogroup), c.nobodyReadsShared) << c.what;
        EXPECT_EQ(sharedInfo.st_gid, c.group) << c.what;
        EXPECT_EQ(octal(ownInfo.st_mode & 07777), "0600") << c.what;
        EXPECT_FALSE(testsupport::userMayRead(own, nobody, nogroup)) << c.what;
        EXPECT_EQ(ownInfo.st_gid, c.group) << c.what;
    }
}
