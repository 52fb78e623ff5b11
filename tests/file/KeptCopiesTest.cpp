#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "file/PresetFileManager.h"
#include "preferences/PreferencesData.h"
#include "support/ScopedUmask.h"

// An unreadable file of the application's own is kept aside before it is
// replaced. In a folder other users may write to, what already has the next
// kept copy's name may be theirs: it is never counted as the user's copy,
// whatever bytes it holds, so that the only copy is never another user's.

namespace
{
constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

struct Entry
{
    bool exists = false;
    bool isLink = false;
    uid_t owner = 0;
    mode_t mode = 0;
};

Entry entryAt(const juce::File& file)
{
    struct stat info {};
    if (::lstat(file.getFullPathName().toRawUTF8(), &info) != 0)
        return {};
    return { true, S_ISLNK(info.st_mode), info.st_uid, info.st_mode & 07777 };
}

std::string bytesOf(const juce::File& file)
{
    return file.loadFileAsString().toStdString();
}

// The preferences and the preset index both keep an unreadable file aside
// when they start.
struct Store
{
    const char* what;
    std::function<juce::File()> file;
    std::function<void()> start;
};

const Store stores[] = {
    { "preferences", [] { return x58316_preferences::PreferencesData::getPreferencesFile(); },
      [] {
          x58316_preferences::PreferencesData::getInstance();
          delete x58316_preferences::PreferencesData::getInstance();
      } },
    { "preset index", [] { return x58316_file::PresetFileManager::getPresetIndexFile(); },
      [] {
          x58316_file::PresetFileManager::getInstance();
          delete x58316_file::PresetFileManager::getInstance();
      } },
};

// The folder holding the store's file is one every user may write to (1777,
// as a shared folder can be); another user put something under the first
// kept copy's name that holds the very bytes of the unreadable file. The
// file is kept in a copy of the user's own under the next name, and what the
// other user put there stays as it was.
TEST(KeptCopies, WhatAnotherUserPutUnderTheKeptCopysNameIsNeverCountedAsTheCopy)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's files";

    enum class Planted
    {
        othersLinkToTheirFile,
        othersFile,
        linkToOwnFile,
    };
    const struct
    {
        const char* label;
        Planted planted;
    } cases[] = {
        { "another user's link to their own file holding the same bytes", Planted::othersLinkToTheirFile },
        { "another user's file holding the same bytes", Planted::othersFile },
        { "a link to a file of the user's own holding the same bytes", Planted::linkToOwnFile },
    };
    const std::string bytes = "no XML at all";
    testsupport::ScopedUmask usual(022);
    for (const auto& store : stores)
        for (const auto& c : cases)
        {
            const auto what = std::string(store.what) + ", " + c.label;
            const auto original = store.file();
            const auto folder = original.getParentDirectory();
            folder.deleteRecursively();
            ASSERT_TRUE(folder.createDirectory()) << what;
            ASSERT_EQ(::chmod(folder.getFullPathName().toRawUTF8(), 01777), 0) << what;
            ASSERT_TRUE(original.replaceWithText(bytes)) << what;
            ASSERT_EQ(::chmod(original.getFullPathName().toRawUTF8(), 0600), 0) << what;

            const auto firstName = original.getSiblingFile(original.getFileName() + ".unreadable");
            const auto theirs = folder.getChildFile("theirs");
            const auto planted = c.planted == Planted::othersFile ? firstName : theirs;
            ASSERT_TRUE(planted.replaceWithText(bytes)) << what;
            ASSERT_EQ(::chmod(planted.getFullPathName().toRawUTF8(), 0644), 0) << what;
            const uid_t plantedOwner = c.planted == Planted::linkToOwnFile ? ::geteuid() : nobody;
            ASSERT_EQ(::chown(planted.getFullPathName().toRawUTF8(), plantedOwner, nogroup), 0) << what;
            if (c.planted != Planted::othersFile)
            {
                ASSERT_EQ(::symlink(theirs.getFullPathName().toRawUTF8(), firstName.getFullPathName().toRawUTF8()), 0)
                    << what;
                ASSERT_EQ(::lchown(firstName.getFullPathName().toRawUTF8(), plantedOwner, nogroup), 0) << what;
            }
            const auto plantedBefore = entryAt(firstName);

            store.start();

            // The file was kept under the next name, in a copy of the user's
            // own that only the user reads.
            const auto nextName = original.getSiblingFile(original.getFileName() + "2.unreadable");
            const auto kept = entryAt(nextName);
            EXPECT_TRUE(kept.exists) << what;
            EXPECT_FALSE(kept.isLink) << what;
            EXPECT_EQ(kept.owner, ::geteuid()) << what;
            EXPECT_EQ(kept.mode, 0600u) << what;
            EXPECT_EQ(bytesOf(nextName), bytes) << what;

            // What the other user put there is as it was.
            const auto plantedAfter = entryAt(firstName);
            EXPECT_EQ(plantedAfter.isLink, plantedBefore.isLink) << what;
            EXPECT_EQ(plantedAfter.owner, plantedBefore.owner) << what;
            EXPECT_EQ(entryAt(planted).owner, plantedOwner) << what;
            EXPECT_EQ(bytesOf(planted), bytes) << what;
        }
    for (const auto& store : stores)
        store.file().getParentDirectory().deleteRecursively();
}
} // namespace
