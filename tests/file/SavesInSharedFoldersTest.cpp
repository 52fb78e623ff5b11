#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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
#include "support/ScopedEnvironment.h"
#include "support/ScopedUmask.h"

// A save keeps who may read the file, and still saves it, in folders a team
// shares and with files of groups their owner is not in. The saver is one
// of the team's users (or root); carol, who is not in the team, watches the
// folder all along and tries to open every file the moment it appears or
// changes: she must never open anything she could not read before the save.

using file::WriteError;
using testsupport::FolderCreationWatcher;
using namespace teamfolders;

namespace
{
// How the save went, as the file and the folder show it.
enum class Way
{
    newFileKeepingAll, // a new file (another inode) with the owner, group, mode and list kept
    inPlace,           // the same file, its owner, group, mode and list kept
    saversNewFile,     // a new file of the saver's, same permission bits, no list
    refused,           // the file as it was
};

struct FolderSetUp
{
    uid_t owner;
    gid_t group;
    mode_t mode;
    const char* defaultList;
};

struct FileSetUp
{
    uid_t owner;
    gid_t group;
    mode_t mode;
    const char* list;
};

struct Case
{
    const char* what;
    FolderSetUp folder;
    FileSetUp file;
    const User* saver;
    mode_t umask;
    WriteError expected;
    Way way;
};

const FolderSetUp teamFolder { 0, team, 0775, "" };
const FolderSetUp teamFolderWithList { 0, team, 0775, "g:4310:rw-" };
const FolderSetUp teamSetgidFolder { 0, team, 02775, "" };
const FolderSetUp bobsFolder { bob.uid, bob.ownGroup, 0755, "" };
const FolderSetUp stickyFolder { 0, 0, 01777, "" };
const FolderSetUp rootsFolder { 0, 0, 0755, "" };

const Case cases[] = {
    // Saved before the owner and group had to be kept, refused after it.
    { "team-defacl-alices-0660-upg", teamFolderWithList, { alice.uid, alice.ownGroup, 0660, "g:4310:rw-" }, &bob,
      002, WriteError::noError, Way::inPlace },
    { "team-plain-alices-0666-upg", teamFolder, { alice.uid, alice.ownGroup, 0666, "" }, &bob, 002,
      WriteError::noError, Way::inPlace },
    { "bob-own-0600-nonmember", bobsFolder, { bob.uid, other, 0600, "" }, &bob, 022, WriteError::noError,
      Way::inPlace },
    { "bob-own-0640-nonmember", bobsFolder, { bob.uid, other, 0640, "" }, &bob, 022, WriteError::noError,
      Way::inPlace },
    { "bob-own-0660-nonmember", bobsFolder, { bob.uid, other, 0660, "" }, &bob, 022, WriteError::noError,
      Way::inPlace },
    { "bob-own-0644-rootgroup", bobsFolder, { bob.uid, 0, 0644, "" }, &bob, 022, WriteError::noError, Way::inPlace },
    // Saved all along; another user's file now keeps its owner too.
    { "team-setgid-alices-0660", teamSetgidFolder, { alice.uid, team, 0660, "" }, &bob, 002, WriteError::noError,
      Way::inPlace },
    { "team-setgid-alices-0660-acl", teamSetgidFolder, { alice.uid, team, 0660, "u:4313:r--" }, &bob, 002,
      WriteError::noError, Way::inPlace },
    { "bob-own-0640-member", bobsFolder, { bob.uid, team, 0640, "" }, &bob, 022, WriteError::noError,
      Way::newFileKeepingAll },
    { "setgid-0640", { 0, carol.ownGroup, 02755, "" }, { 0, 0, 0640, "" }, &root, 022, WriteError::noError,
      Way::newFileKeepingAll },
    { "defacl-0640", { 0, 0, 0755, "u:4313:r--" }, { 0, 0, 0640, "" }, &root, 022, WriteError::noError,
      Way::newFileKeepingAll },
    { "plain-0640-team", rootsFolder, { 0, team, 0640, "" }, &root, 022, WriteError::noError,
      Way::newFileKeepingAll },
    { "fileacl-0640-alice", rootsFolder, { 0, 0, 0640, "u:4311:rw-" }, &root, 022, WriteError::noError,
      Way::newFileKeepingAll },
    { "root-saves-alices", { alice.uid, alice.ownGroup, 0755, "" }, { alice.uid, alice.ownGroup, 0644, "" }, &root,
      022, WriteError::noError, Way::newFileKeepingAll },
    // A file the saver may not write, in a folder the saver may write: a new
    // file of the saver's own where everybody could and still can read it,
    // else refused with the reason.
    { "team-plain-alices-0664-upg", teamFolder, { alice.uid, alice.ownGroup, 0664, "" }, &bob, 002,
      WriteError::noError, Way::saversNewFile },
    { "team-setgid-alices-0644", teamSetgidFolder, { alice.uid, team, 0644, "" }, &bob, 022, WriteError::noError,
      Way::saversNewFile },
    { "team-plain-alices-0640-upg", teamFolder, { alice.uid, alice.ownGroup, 0640, "" }, &bob, 002,
      WriteError::notWritableByUser, Way::refused },
    { "team-plain-alices-0604-upg", teamFolder, { alice.uid, alice.ownGroup, 0604, "" }, &bob, 002,
      WriteError::notWritableByUser, Way::refused },
    { "team-plain-alices-0644-acl-carol-none", teamFolder, { alice.uid, alice.ownGroup, 0644, "u:4313:---" }, &bob,
      002, WriteError::notWritableByUser, Way::refused },
    { "team-plain-alices-0644-acl-team-read", teamFolder, { alice.uid, alice.ownGroup, 0644, "g:4310:r--" }, &bob,
      002, WriteError::notWritableByUser, Way::refused },
    // Writable but not readable: its bytes cannot be kept while it is written.
    { "team-plain-alices-0620-team", teamFolder, { alice.uid, team, 0620, "" }, &bob, 002,
      WriteError::notReadableByUser, Way::refused },
    // Only the owner may replace a file in a sticky folder, and another
    // user's file in one everybody may write to is not written into: it may
    // have been put there to read what the user saves.
    { "sticky-alices-0666", stickyFolder, { alice.uid, team, 0666, "" }, &bob, 022,
      WriteError::onlyOwnerMayReplace, Way::refused },
    { "team-sticky-alices-0660", { 0, team, 01775, "" }, { alice.uid, team, 0660, "" }, &bob, 002,
      WriteError::noError, Way::inPlace },
    { "sticky-alices-0644", stickyFolder, { alice.uid, alice.ownGroup, 0644, "" }, &bob, 022,
      WriteError::onlyOwnerMayReplace, Way::refused },
    { "sticky-alices-0640", stickyFolder, { alice.uid, alice.ownGroup, 0640, "" }, &bob, 022,
      WriteError::onlyOwnerMayReplace, Way::refused },
};
} // namespace

TEST(SavesInSharedFolders, EachSaveKeepsWhoMayReadTheFileAndSavesWhereThatIsPossible)
{
    SZO_SKIP_UNLESS_ROOT();
    SZO_SKIP_UNLESS_INSTALLED("setfacl");
    const std::string previous = "previous library bytes";
    const std::string saved = "saved library bytes, longer than the previous ones";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Folder folder(c.folder.owner, c.folder.group, c.folder.mode, c.folder.defaultList);
        const auto target = folder.getFile("lib.qarnlib");
        testsupport::writeBytes(target, previous);
        setOwnerGroupModeAndList(target, c.file.owner, c.file.group, c.file.mode, c.file.list);
        const auto accessBefore = testsupport::accessOf(target);
        const auto before = statOf(target);
        const bool carolReadBefore = mayRead(target, carol);
        testsupport::ScopedUmask mask(c.umask);
        FolderCreationWatcher watcher(folder.getFolder(),
                                      FolderCreationWatcher::OtherUser { carol.uid, carol.ownGroup });

        std::optional<WriteError> result;
        ASSERT_TRUE(runAs(*c.saver, [&] { result = file::replaceFileContents(target, testsupport::toBlock(saved)); }));

        // What carol could read before she may read on the way too; the copy
        // of the previous bytes is the saver's alone.
        for (const auto& appearance : watcher.stop())
            if (appearance.openedByReader)
                EXPECT_TRUE(carolReadBefore && !juce::String(appearance.name).contains(".previous"))
                    << "carol opened " << appearance.name << ", seen as " << octal(appearance.widestMode);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, c.expected);
        EXPECT_EQ(folder.names(), juce::StringArray("lib.qarnlib")) << "nothing stays beside it";
        EXPECT_EQ(mayRead(target, carol), carolReadBefore);
        const auto after = statOf(target);
        EXPECT_EQ(testsupport::readBytes(target), c.way == Way::refused ? previous : saved);
        EXPECT_EQ(after.st_ino == before.st_ino, c.way == Way::inPlace || c.way == Way::refused)
            << "the same file or a new one";
        if (c.way != Way::saversNewFile)
        {
            EXPECT_EQ(testsupport::accessOf(target), accessBefore);
            continue;
        }
        EXPECT_EQ(after.st_uid, c.saver->uid);
        EXPECT_EQ(octal(after.st_mode & 07777), octal(before.st_mode & 07777));
        EXPECT_FALSE(testsupport::accessOf(target).contains("mask::")) << "no access list";
        for (const auto* user : { &alice, &bob, &carol })
            EXPECT_TRUE(mayRead(target, *user)) << user->uid;
    }
}

// bob's own preferences of a group he is not in (a copy root made and gave
// him) are written again at each save, into the file itself.
TEST(SavesInSharedFolders, TheUsersOwnPreferencesOfAnotherGroupAreSavedKeepingGroupAndMode)
{
    using x58316_preferences::PreferencesData;
    SZO_SKIP_UNLESS_ROOT();
    SZO_SKIP_UNLESS_INSTALLED("setfacl");
    if (PreferencesData::hasInstance())
        delete PreferencesData::getInstance();
    Folder configuration(bob.uid, bob.ownGroup, 0755);
    testsupport::ScopedEnvironment environment;
    environment.set("XDG_CONFIG_HOME", configuration.getFolder().getFullPathName().toRawUTF8());
    const auto preferencesFolder = PreferencesData::getPreferencesFolder();
    ASSERT_TRUE(preferencesFolder.createDirectory());
    ASSERT_EQ(::chown(preferencesFolder.getFullPathName().toRawUTF8(), bob.uid, bob.ownGroup), 0);
    const auto preferences = PreferencesData::getPreferencesFile();
    testsupport::writeBytes(preferences, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PreferencesData>\r\n"
                                         "  <LastSavedFolder Value=\"/before\"/>\r\n</PreferencesData>\r\n");
    setOwnerGroupModeAndList(preferences, bob.uid, other, 0644);
    const auto accessBefore = testsupport::accessOf(preferences);
    const auto before = statOf(preferences);

    ASSERT_TRUE(runAs(bob, [] {
        PreferencesData::getInstance()->setString(x58316_preferences::lastSavedFolderKey, "/after");
        delete PreferencesData::getInstance();
    }));

    EXPECT_TRUE(juce::String(testsupport::readBytes(preferences)).contains("Value=\"/after\""))
        << testsupport::readBytes(preferences);
    EXPECT_EQ(testsupport::accessOf(preferences), accessBefore);
    EXPECT_EQ(statOf(preferences).st_ino, before.st_ino);
    EXPECT_EQ(juce::StringArray(preferencesFolder.getFileName()), configuration.names());
    EXPECT_EQ(preferencesFolder.findChildFiles(juce::File::findFilesAndDirectories, false, "*").size(), 1);
}

// Every kind of file the user saves, by its own writer, over alice's file
// in the team's folder: written in place where bob may write it, refused
// with the reason where he may not and a new file would change who reads it.
TEST(SavesInSharedFolders, EveryKindOfFileTheUserSavesIsWrittenInPlaceOrRefusedWithTheReason)
{
    SZO_SKIP_UNLESS_ROOT();
    SZO_SKIP_UNLESS_INSTALLED("setfacl");
    for (const auto& kind : testsupport::everyKindOfSavedFile())
        for (const mode_t mode : { 0666, 0640 })
        {
            const auto what = std::string(kind.what) + ", " + octal(mode);
            Folder folder(0, team, 0775);
            const auto target = folder.getFile(kind.name);
            testsupport::writeBytes(target, "alice's bytes");
            setOwnerGroupModeAndList(target, alice.uid, alice.ownGroup, mode);
            const auto accessBefore = testsupport::accessOf(target);
            const auto inode = statOf(target).st_ino;

            std::optional<WriteError> result;
            ASSERT_TRUE(runAs(bob, [&] { result = kind.save(target); })) << what;

            const bool mayWrite = mode == 0666;
            EXPECT_EQ(result, std::optional<WriteError>(mayWrite ? WriteError::noError : WriteError::notWritableByUser))
                << what;
            EXPECT_EQ(testsupport::readBytes(target) == "alice's bytes", !mayWrite) << what;
            EXPECT_EQ(testsupport::accessOf(target), accessBefore) << what;
            EXPECT_EQ(statOf(target).st_ino, inode) << what;
            EXPECT_EQ(folder.names(), juce::StringArray(kind.name)) << what;
        }
}

// The preset store of bob's own, of a group he is not in: a preset
// imported again rewrites its stored file in place, and a new one the
// index.
TEST(SavesInSharedFolders, TheUsersOwnPresetStoreOfAnotherGroupIsSavedKeepingGroupAndMode)
{
    using x58316_file::PresetFileManager;
    SZO_SKIP_UNLESS_ROOT();
    SZO_SKIP_UNLESS_INSTALLED("setfacl");
    delete PresetFileManager::getInstance();
    Folder configuration(bob.uid, bob.ownGroup, 0755);
    testsupport::ScopedEnvironment environment;
    environment.set("XDG_CONFIG_HOME", configuration.getFolder().getFullPathName().toRawUTF8());
    const auto presetFile = [&](const juce::String& dataID, const juce::String& name) {
        x58316_data::PresetData preset;
        preset.information.dataID = dataID;
        preset.information.name = name;
        const auto file = configuration.getFile(name + ".qarnpreset");
        EXPECT_EQ(x58316_file::PresetFileWriter(preset).write(file), WriteError::noError);
        return file;
    };
    ASSERT_TRUE(PresetFileManager::getInstance()->importPresetFile(presetFile("Shared", "first")));
    delete PresetFileManager::getInstance();
    const auto index = PresetFileManager::getPresetIndexFile();
    const auto stored
        = PresetFileManager::getPresetFolder().getChildFile(PresetFileManager::makeStoredFileName("Shared"));
    ASSERT_TRUE(stored.existsAsFile());
    const auto storeFolder = PresetFileManager::getPresetFolder();
    for (const auto& made : { storeFolder.getParentDirectory(), storeFolder })
        ASSERT_EQ(::chown(made.getFullPathName().toRawUTF8(), bob.uid, bob.ownGroup), 0);
    for (const auto& file : { index, stored })
        setOwnerGroupModeAndList(file, bob.uid, other, 0644);
    const auto second = presetFile("Shared", "second");
    const auto another = presetFile("Another", "another");
    const auto indexAccess = testsupport::accessOf(index);
    const auto storedAccess = testsupport::accessOf(stored);
    const auto indexInode = statOf(index).st_ino;
    const auto storedInode = statOf(stored).st_ino;

    bool imported = false;
    ASSERT_TRUE(runAs(bob, [&] {
        imported = PresetFileManager::getInstance()->importPresetFile(second)
                   && PresetFileManager::getInstance()->importPresetFile(another);
        delete PresetFileManager::getInstance();
    }));

    EXPECT_TRUE(imported);
    EXPECT_EQ(testsupport::readBytes(stored), testsupport::readBytes(second));
    EXPECT_TRUE(juce::String(testsupport::readBytes(index)).contains("Another")) << testsupport::readBytes(index);
    EXPECT_EQ(testsupport::accessOf(index), indexAccess);
    EXPECT_EQ(testsupport::accessOf(stored), storedAccess);
    EXPECT_EQ(statOf(index).st_ino, indexInode);
    EXPECT_EQ(statOf(stored).st_ino, storedInode);
    EXPECT_EQ(storeFolder.findChildFiles(juce::File::findFilesAndDirectories, false, "*").size(), 3)
        << "the index and two stored presets";
}
