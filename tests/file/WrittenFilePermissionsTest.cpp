#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "data/LibraryData.h"
#include "data/PresetData.h"
#include "file/FileReplacement.h"
#include "file/LibraryFileWriter.h"
#include "file/OctScalaFileWriter.h"
#include "file/PresetFileManager.h"
#include "file/PresetFileWriter.h"
#include "file/ProgramFileWriter.h"
#include "file/ScaleScalaFileWriter.h"
#include "file/TuneOctFileWriter.h"
#include "file/TuneScaleFileWriter.h"
#include "preferences/PreferencesData.h"
#include "support/FolderCreationWatcher.h"
#include "support/HandBuiltZip.h"
#include "support/ScopedUmask.h"
#include "support/TemporaryFolder.h"

// Who may read a file we write: another user who may not read a file must
// not read its next contents while it is saved, from a hidden copy that is
// more open for a moment or that a killed save left behind. What appears in
// the folder is looked at from another process the moment it appears.

using file::WriteError;
using testsupport::FolderCreationWatcher;
using testsupport::ScopedUmask;
using testsupport::TemporaryFolder;

namespace
{
mode_t permissionsOf(const juce::File& file)
{
    struct stat info {};
    ::stat(file.getFullPathName().toRawUTF8(), &info);
    return info.st_mode & 07777;
}

void setPermissions(const juce::File& file, mode_t mode)
{
    ASSERT_EQ(::chmod(file.getFullPathName().toRawUTF8(), mode), 0) << file.getFullPathName();
}

std::string octal(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof(text), "%04o", (unsigned) mode);
    return text;
}

// Every file that appeared was only ever seen with permissions within
// allowed; the hidden copies are those whose name starts with a dot.
int expectNoneWiderThan(const std::vector<FolderCreationWatcher::Appearance>& appearances, mode_t allowed,
                        const std::string& what)
{
    int hiddenSeen = 0;
    for (const auto& appearance : appearances)
    {
        EXPECT_EQ(appearance.widestMode & ~allowed, 0u)
            << what << ": " << appearance.name << " was seen as " << octal(appearance.widestMode);
        if (appearance.modeSeen && appearance.name.front() == '.')
            ++hiddenSeen;
    }
    return hiddenSeen;
}

// Writes a private file of the kind where it stood before, under the usual
// umask, and checks that nothing in the folder was ever more open than it.
void expectAPrivateFileStaysPrivate(const juce::File& target, const std::string& what,
                                    const std::function<WriteError(const juce::File&)>& save)
{
    ASSERT_EQ(save(target), WriteError::noError) << what;
    setPermissions(target, 0600);
    ScopedUmask usual(022);
    FolderCreationWatcher watcher(target.getParentDirectory());

    EXPECT_EQ(save(target), WriteError::noError) << what;

    expectNoneWiderThan(watcher.stop(), 0600, what);
    EXPECT_EQ(octal(permissionsOf(target)), "0600") << what;
}
} // namespace

// Large enough that writing and syncing it takes far longer than the
// watcher needs to look at the hidden copy before it is renamed.
TEST(WrittenFilePermissions, AReplacedFileIsNeverMoreOpenThanItWasFromTheHiddenCopysCreation)
{
    struct Case
    {
        mode_t target;
        mode_t umask;
    };
    const Case cases[] = {
        { 0600, 022 }, // a private library, under the usual umask
        { 0640, 002 },
        { 0644, 077 }, // a umask narrower than the file: it gets exactly its permissions back
        { 0604, 022 },
    };
    const std::string bytes(16 * 1024 * 1024, 'l');
    for (const auto& c : cases)
    {
        const auto what = "a " + octal(c.target) + " file under umask " + octal(c.umask);
        TemporaryFolder folder;
        const auto target = folder.getFile("private.qarnlib");
        testsupport::writeBytes(target, "previous");
        setPermissions(target, c.target);
        ScopedUmask mask(c.umask);
        FolderCreationWatcher watcher(folder.getFolder());

        ASSERT_EQ(file::replaceFileContents(target, testsupport::toBlock(bytes)), WriteError::noError) << what;

        EXPECT_GT(expectNoneWiderThan(watcher.stop(), c.target, what), 0)
            << what << ": the hidden copy was never looked at, so this proves nothing";
        EXPECT_EQ(octal(permissionsOf(target)), octal(c.target)) << what;
        EXPECT_EQ(testsupport::readBytes(target).size(), bytes.size()) << what;
    }
}

TEST(WrittenFilePermissions, ANewFileGetsWhatTheUmaskAllowsAndAPrivateOneIsTheUsersAlone)
{
    for (const mode_t umask : { 022, 027, 077 })
    {
        TemporaryFolder folder;
        ScopedUmask mask(umask);
        const auto shared = folder.getFile("new.qarnlib");
        const auto own = folder.getFile("own.bin");

        ASSERT_EQ(file::replaceFileContents(shared, testsupport::toBlock("new")), WriteError::noError);
        ASSERT_EQ(file::replacePrivateFileContents(own, testsupport::toBlock("own")), WriteError::noError);

        EXPECT_EQ(octal(permissionsOf(shared)), octal(0666 & ~umask)) << "umask " << octal(umask);
        EXPECT_EQ(octal(permissionsOf(own)), "0600") << "umask " << octal(umask);
    }
}

TEST(WrittenFilePermissions, EveryKindOfFileWeSaveKeepsAPrivateFilePrivate)
{
    struct Kind
    {
        const char* what;
        const char* name;
        std::function<WriteError(const juce::File&)> save;
    };
    x58316_data::LibraryData library;
    x58316_data::PresetData preset;
    const Kind kinds[] = {
        { "library", "l.qarnlib", [&](const juce::File& f) { return x58316_file::LibraryFileWriter(library).write(f); } },
        { "program", "p.qarnprog",
          [&](const juce::File& f) { return x58316_file::ProgramFileWriter(library.getProgramData(0)).write(f); } },
        { "preset", "p.qarnpreset", [&](const juce::File& f) { return x58316_file::PresetFileWriter(preset).write(f); } },
        { "user scale", "s.qarntuns",
          [&](const juce::File& f) { return x58316_file::TuneScaleFileWriter(library.getTuneScaleData(0)).write(f); } },
        { "user octave", "o.qarntuno",
          [&](const juce::File& f) { return x58316_file::TuneOctFileWriter(library.getTuneOctData(0)).write(f); } },
        { "Scala file of a scale", "s.scl",
          [&](const juce::File& f) { return x58316_file::ScaleScalaFileWriter(library.getTuneScaleData(0)).write(f); } },
        { "Scala file of an octave", "o.scl",
          [&](const juce::File& f) { return x58316_file::OctScalaFileWriter(library.getTuneOctData(0)).write(f); } },
        { "keyboard map", "s.kbm",
          [&](const juce::File& f) {
              return x58316_file::ScaleScalaFileWriter(library.getTuneScaleData(0)).writeKeyboardMap(f);
          } },
    };
    for (const auto& kind : kinds)
    {
        TemporaryFolder folder;
        expectAPrivateFileStaysPrivate(folder.getFile(kind.name), kind.what, kind.save);
    }
}

TEST(WrittenFilePermissions, PrivatePreferencesStayPrivate)
{
    using x58316_preferences::PreferencesData;
    PreferencesData::getPreferencesFolder().deleteRecursively();
    expectAPrivateFileStaysPrivate(PreferencesData::getPreferencesFile(), "preferences", [](const juce::File&) {
        // The preferences are saved when the store goes.
        if (!PreferencesData::hasInstance())
            PreferencesData::getInstance();
        delete PreferencesData::getInstance();
        return WriteError::noError;
    });
    PreferencesData::getPreferencesFolder().deleteRecursively();
}

// A preset imported again replaces the stored one, and a new one rewrites the
// index: both were private and stay so; the new stored preset is a new file.
TEST(WrittenFilePermissions, APrivatePresetStoreStaysPrivate)
{
    using x58316_file::PresetFileManager;
    delete PresetFileManager::getInstance();
    PresetFileManager::getPresetFolder().deleteRecursively();
    TemporaryFolder folder;
    const auto presetFile = [&](const juce::String& dataID) {
        x58316_data::PresetData preset;
        preset.information.dataID = dataID;
        const auto file = folder.getFile(dataID + ".qarnpreset");
        EXPECT_EQ(x58316_file::PresetFileWriter(preset).write(file), WriteError::noError);
        return file;
    };
    auto* store = PresetFileManager::getInstance();
    ASSERT_TRUE(store->importPresetFile(presetFile("kept")));
    const auto stored = store->getStoredPresetFiles();
    ASSERT_EQ(stored.size(), 1);
    const auto index = PresetFileManager::getPresetIndexFile();
    setPermissions(stored[0], 0600);
    setPermissions(index, 0600);
    ScopedUmask usual(022);
    {
        FolderCreationWatcher watcher(PresetFileManager::getPresetFolder());
        ASSERT_TRUE(store->importPresetFile(presetFile("kept")));
        expectNoneWiderThan(watcher.stop(), 0600, "the stored preset imported again");
    }
    ASSERT_TRUE(store->importPresetFile(presetFile("new")));

    const auto afterwards = store->getStoredPresetFiles();
    ASSERT_EQ(afterwards.size(), 2);
    EXPECT_EQ(octal(permissionsOf(stored[0])), "0600");
    EXPECT_EQ(octal(permissionsOf(index)), "0600");
    EXPECT_EQ(octal(permissionsOf(afterwards[1])), "0644") << "a new file, as the umask allows";

    delete PresetFileManager::getInstance();
    PresetFileManager::getPresetFolder().deleteRecursively();
}

// An unreadable preferences file or preset index is copied aside before the
// store starts again: the copy is no more open than the private original.
TEST(WrittenFilePermissions, AnUnreadableFileKeptAsideIsNoMoreOpenThanAPrivateOriginal)
{
    using x58316_file::PresetFileManager;
    using x58316_preferences::PreferencesData;
    struct Case
    {
        const char* what;
        std::function<juce::File()> file;
        std::function<void()> start;
    };
    const Case cases[] = {
        { "preferences", [] { return PreferencesData::getPreferencesFile(); },
          [] {
              PreferencesData::getInstance();
              delete PreferencesData::getInstance();
          } },
        { "preset index", [] { return PresetFileManager::getPresetIndexFile(); },
          [] {
              PresetFileManager::getInstance();
              delete PresetFileManager::getInstance();
          } },
    };
    ScopedUmask usual(022);
    for (const auto& c : cases)
    {
        PreferencesData::getPreferencesFolder().deleteRecursively();
        const auto original = c.file();
        testsupport::writeBytes(original, "no XML at all");
        setPermissions(original, 0600);

        c.start();

        const auto kept = original.getSiblingFile(original.getFileName() + ".unreadable");
        EXPECT_EQ(testsupport::readBytes(kept), "no XML at all") << c.what;
        EXPECT_EQ(octal(permissionsOf(kept)), "0600") << c.what;
    }
    PreferencesData::getPreferencesFolder().deleteRecursively();
}
