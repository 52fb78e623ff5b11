/*
 * Tests PresetFileManager, a singleton that copies imported preset files into a folder below the
 * preferences folder and records each DataID and stored file name in an XML index. The fixture
 * deletes the instance and removes the folder around every test. Within a test, deleting the
 * instance makes the next store() call create a manager that reads the folder and index afresh, as
 * at the next start. indexOnDisk parses the index apart from the manager, and everythingBelow
 * lists the folder, showing what was written and that nothing else was. Damaged indexes are kept
 * aside with an .unreadable suffix and made again from the stored presets.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/PresetData.h"
#include "data/SafeXmlParser.h"
#include "file/PresetFileManager.h"
#include "file/PresetFileReader.h"
#include "file/PresetFileWriter.h"
#include "file/ProgramFileWriter.h"
#include "preferences/PreferencesData.h"
#include "fuzz/FuzzCorpus.h"
#include "support/HandBuiltZip.h"
#include "support/MalformedUtf8.h"
#include "support/TemporaryFolder.h"

using x58316_data::PresetData;
using x58316_file::PresetFileManager;

namespace
{
// Every file and folder below the folder, hidden ones included, as paths
// relative to it.
std::vector<std::string> everythingBelow(const juce::File& folder)
{
    // The listing is recursive and sorted, so comparisons do not depend on the order the file
    // system returns.
    std::vector<std::string> paths;
    for (const auto& entry : juce::RangedDirectoryIterator(folder, true, "*", juce::File::findFilesAndDirectories))
        paths.push_back(entry.getFile().getRelativePathFrom(folder).toStdString());
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Removes the folder by bytes: the framework's listing leaves out the names
// that are not well-formed UTF-8 some tests put there.
void removeWhole(const juce::File& folder)
{
    // This error_code overload reports failure instead of throwing, so removing a folder that is
    // not there is no error.
    std::error_code ignored;
    std::filesystem::remove_all(folder.getFullPathName().toStdString(), ignored);
}

// One Preset element of the index; a missing child element reads as an empty string.
struct IndexEntry
{
    std::string dataID;
    std::string file;
};

// The index as it is on disk, entry by entry.
std::vector<IndexEntry> indexOnDisk()
{
    // Parses the file directly rather than asking the manager, and gives no entries when parsing
    // fails.
    std::vector<IndexEntry> entries;
    const auto root = data::parseXmlFileSafely(PresetFileManager::getPresetIndexFile());
    if (root == nullptr)
        return entries;
    for (const auto* child : root->getChildIterator())
        entries.push_back({ child->getChildElementAllSubText("DataID", {}).toStdString(),
                            child->getChildElementAllSubText("File", {}).toStdString() });
    return entries;
}

class PresetStore : public testing::Test
{
protected:
    void SetUp() override { reset(); }

    void TearDown() override
    {
        delete PresetFileManager::getInstance();
        removeWhole(PresetFileManager::getPresetFolder());
    }

    static void reset()
    {
        delete PresetFileManager::getInstance();
        removeWhole(PresetFileManager::getPresetFolder());
    }

    // Goes through getInstance on every call, so once the instance is deleted the next call yields
    // a new manager.
    static PresetFileManager& store() { return *PresetFileManager::getInstance(); }
    // Calling this creates the folder: LivesInThePreferencesFolder finds it to be a directory
    // right after the fixture removed it.
    static juce::File presetFolder() { return PresetFileManager::getPresetFolder(); }

    // A preset file outside the store with the given DataID; `variant`
    // changes its first program's name, so that versions can be told apart.
    juce::File makePresetFile(const juce::String& dataID, int variant = 0)
    {
        auto preset = std::make_unique<PresetData>();
        preset->information.dataID = dataID;
        preset->information.name = "Preset " + dataID;
        preset->getProgramData(0).setProgramName("Variant " + std::to_string(variant));
        preset->getProgramData(0).updateHash();
        // A new name on each call, so earlier preset files in the outside folder stay for
        // comparison.
        const auto file = outside.getFolder().getNonexistentChildFile("preset", ".qarnpreset");
        // EXPECT rather than ASSERT: gtest's ASSERT macros return from the function, so they
        // compile only in functions returning void.
        EXPECT_EQ(x58316_file::PresetFileWriter(*preset).write(file), file::WriteError::noError);
        return file;
    }

    // Program names come back padded to twelve characters, as "Variant 2" plus three spaces in the
    // tests shows; an unreadable file gives a readable marker instead.
    static std::string firstProgramNameOf(const juce::File& file)
    {
        auto preset = std::make_unique<PresetData>();
        if (x58316_file::PresetFileReader(*preset).read(file) != file::ReadError::noError)
            return "(unreadable)";
        return preset->getProgramData(0).getProgramName();
    }

    // Holds the files to import outside the store, so the store's folder shows only what the
    // manager wrote there.
    testsupport::TemporaryFolder outside;
};
} // namespace

TEST_F(PresetStore, LivesInThePreferencesFolder)
{
    const auto folder = presetFolder();
    EXPECT_EQ(folder, x58316_preferences::PreferencesData::getPreferencesFolder().getChildFile("Preset Data"));
    EXPECT_TRUE(folder.isDirectory());
    EXPECT_EQ(PresetFileManager::getPresetIndexFile(), folder.getChildFile("PresetFileInformation.xml"));
    EXPECT_EQ(store().getIndex().getTagName(), "solvarine_PresetInformation");
    EXPECT_EQ(store().getIndex().getNumChildElements(), 0);
}

TEST_F(PresetStore, NewPresetsAreAppendedAndKnownOnesReplaced)
{
    // The order of imports sets the order of the index entries.
    const auto first = makePresetFile("Maker-0001", 1);
    ASSERT_TRUE(store().importPresetFile(first));
    ASSERT_TRUE(store().importPresetFile(makePresetFile("Maker-0002", 1)));

    const auto firstStored = presetFolder().getChildFile("Maker-0001.iqarnpreset");
    EXPECT_EQ(testsupport::readBytes(firstStored), testsupport::readBytes(first));
    // The index is compared byte for byte, line endings included, so its written form is checked
    // too.
    EXPECT_EQ(testsupport::readBytes(PresetFileManager::getPresetIndexFile()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<solvarine_PresetInformation>\r\n"
              "  <Preset>\r\n    <DataID>Maker-0001</DataID>\r\n    <File>Maker-0001.iqarnpreset</File>\r\n"
              "  </Preset>\r\n"
              "  <Preset>\r\n    <DataID>Maker-0002</DataID>\r\n    <File>Maker-0002.iqarnpreset</File>\r\n"
              "  </Preset>\r\n</solvarine_PresetInformation>\r\n");

    // The same DataID in other letters replaces the stored file and adds
    // nothing to the index.
    const auto indexBefore = testsupport::readBytes(PresetFileManager::getPresetIndexFile());
    // MAKER-0001 differs from Maker-0001 only in letter case: it replaces the stored file, which
    // keeps its first name.
    ASSERT_TRUE(store().importPresetFile(makePresetFile("MAKER-0001", 2)));
    EXPECT_EQ(firstProgramNameOf(firstStored), "Variant 2   ");
    EXPECT_EQ(testsupport::readBytes(PresetFileManager::getPresetIndexFile()), indexBefore);
    EXPECT_EQ(store().getIndex().getNumChildElements(), 2);
    EXPECT_EQ(everythingBelow(presetFolder()),
              (std::vector<std::string> { "Maker-0001.iqarnpreset", "Maker-0002.iqarnpreset",
                                          "PresetFileInformation.xml" }));

    // A new manager reads the same index back.
    delete PresetFileManager::getInstance();
    // The manager created by this call reads the index written above and lists the stored files in
    // index order.
    const auto files = store().getStoredPresetFiles();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0], firstStored);
    EXPECT_EQ(files[1], presetFolder().getChildFile("Maker-0002.iqarnpreset"));
}

TEST_F(PresetStore, FilesThatAreNotPresetsStoreNothing)
{
    ASSERT_TRUE(store().importPresetFile(makePresetFile("Kept")));
    const auto indexBefore = testsupport::readBytes(PresetFileManager::getPresetIndexFile());

    const auto program = outside.getFile("program.qarnprog");
    ASSERT_EQ(x58316_file::ProgramFileWriter(x58316_data::ProgramData()).write(program), file::WriteError::noError);
    const auto garbage = outside.getFile("garbage.qarnpreset");
    garbage.replaceWithText("garbage");

    // A program file, a file that is not a preset, a missing file and a folder: each import fails,
    // leaving the folder, the index file and the in-memory index as they were.
    for (const auto& file : { program, garbage, outside.getFile("missing.qarnpreset"), outside.getFolder() })
    {
        EXPECT_FALSE(store().importPresetFile(file)) << file.getFileName();
        EXPECT_EQ(everythingBelow(presetFolder()),
                  (std::vector<std::string> { "Kept.iqarnpreset", "PresetFileInformation.xml" }));
        EXPECT_EQ(testsupport::readBytes(PresetFileManager::getPresetIndexFile()), indexBefore);
        EXPECT_EQ(store().getIndex().getNumChildElements(), 1);
    }
}

TEST_F(PresetStore, HostileDataIDsWriteOnlyPlainFilesInTheStore)
{
    const auto preferences = x58316_preferences::PreferencesData::getPreferencesFolder();
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    // Called before the snapshot, so that creating the preset folder does not count as a change
    // below.
    presetFolder();
    // Lists from the parent of the preferences folder, so files written beside it would show up
    // too.
    const auto preferencesBefore = everythingBelow(preferences.getParentDirectory());

    // Separators of both kinds, parent and current folder names, an absolute path, the empty
    // string, tilde forms, a leading dot and characters some file systems reserve.
    const juce::String dataIDs[] = { "../outside", "../../../escape", outside.getFile("absolute").getFullPathName(),
                                     "a/b/c", "", ".", "..", "~", "~root", ".hidden", "con:*?\"<>|", "tab\there",
                                     "a_b_c", "a\\b\\c" };
    for (const auto& dataID : dataIDs)
        ASSERT_TRUE(store().importPresetFile(makePresetFile(dataID))) << dataID;

    // Every DataID got its own plain file in the store, and nothing else
    // appeared anywhere.
    const auto files = store().getStoredPresetFiles();
    ASSERT_EQ(files.size(), (int) std::size(dataIDs));
    std::vector<std::string> expected { "PresetFileInformation.xml" };
    // The files are in import order, so files[i] belongs to dataIDs[i].
    for (int i = 0; i < files.size(); ++i)
    {
        EXPECT_EQ(files[i].getParentDirectory(), presetFolder()) << dataIDs[i];
        EXPECT_TRUE(files[i].existsAsFile()) << dataIDs[i];
        EXPECT_FALSE(files[i].getFileName().startsWithChar('.')) << dataIDs[i];
        expected.push_back(files[i].getFileName().toStdString());
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(everythingBelow(presetFolder()), expected);
    // One index entry per import, so no DataID replaced another.
    EXPECT_EQ(indexOnDisk().size(), std::size(dataIDs));

    auto after = everythingBelow(preferences.getParentDirectory());
    // Paths inside the store may change; the store folder's own path has no trailing slash and so
    // stays in the comparison.
    after.erase(std::remove_if(after.begin(), after.end(),
                               [](const std::string& path) { return path.find("/Preset Data/") != std::string::npos; }),
                after.end());
    auto before = preferencesBefore;
    EXPECT_EQ(after, before);
    // ~root must not be expanded to a home folder, and the absolute path must not place a file
    // outside the store.
    EXPECT_FALSE(home.getChildFile("root.iqarnpreset").exists());
    EXPECT_FALSE(outside.getFile("absolute.iqarnpreset").exists());

    // The names stay readable where they can.
    EXPECT_EQ(files[0].getFileName(), "_._outside.iqarnpreset");
    EXPECT_EQ(files[3].getFileName(), "a_b_c.iqarnpreset");
    EXPECT_EQ(files[4].getFileName(), "Preset.iqarnpreset");
    EXPECT_EQ(files[12].getFileName(), "a_b_c (2).iqarnpreset");
}

TEST_F(PresetStore, IndexEntriesThatNamePathsAreNeverFollowed)
{
    const auto victim = outside.getFile("victim.iqarnpreset");
    victim.replaceWithText("must stay");
    const std::vector<IndexEntry> hostile {
        { "Up", "../victim.iqarnpreset" },
        { "Absolute", victim.getFullPathName().toStdString() },
        { "Empty", "" },
        { "Index", "PresetFileInformation.xml" },
        { "Home", "~victim.iqarnpreset" },
        { "Good", "Good.iqarnpreset" },
    };
    // The index is written by hand before the first store() call, so the manager created then
    // reads it.
    juce::XmlElement index("solvarine_PresetInformation");
    for (const auto& entry : hostile)
    {
        auto* preset = index.createNewChildElement("Preset");
        preset->createNewChildElement("DataID")->addTextElement(entry.dataID);
        preset->createNewChildElement("File")->addTextElement(entry.file);
    }
    index.createNewChildElement("Preset")->createNewChildElement("File")->addTextElement("NoDataID.iqarnpreset");
    ASSERT_TRUE(index.writeTo(PresetFileManager::getPresetIndexFile()));

    // Only entries naming a plain file in the store are listed, the one without a DataID included;
    // relative and absolute paths, the empty name and the index's own name are not.
    EXPECT_EQ(store().getStoredPresetFiles(),
              juce::Array<juce::File>({ presetFolder().getChildFile("Good.iqarnpreset"),
                                        presetFolder().getChildFile("NoDataID.iqarnpreset") }));

    // Each hostile DataID gets a new plain file; nothing is written where its entry pointed.
    for (const auto& entry : hostile)
        ASSERT_TRUE(store().importPresetFile(makePresetFile(entry.dataID))) << entry.dataID;
    EXPECT_EQ(victim.loadFileAsString(), "must stay");
    // The Index entry named the index file, and the index is still a file after the imports.
    EXPECT_TRUE(PresetFileManager::getPresetIndexFile().existsAsFile());

    // The unusable entries now name new plain files; no entry was added or
    // lost.
    const auto entries = indexOnDisk();
    // The six hostile entries and the one without a DataID, in their old order.
    ASSERT_EQ(entries.size(), hostile.size() + 1);
    for (size_t i = 0; i < hostile.size(); ++i)
    {
        EXPECT_EQ(entries[i].dataID, hostile[i].dataID);
        EXPECT_TRUE(PresetFileManager::isStoredFileName(entries[i].file)) << entries[i].file;
        EXPECT_TRUE(presetFolder().getChildFile(entries[i].file).existsAsFile()) << entries[i].file;
    }
    // Entries that were already usable keep their file names.
    EXPECT_EQ(entries[5].file, "Good.iqarnpreset");
    EXPECT_EQ(entries[6].file, "NoDataID.iqarnpreset");
    EXPECT_EQ(store().getStoredPresetFiles().size(), 7);
}

TEST_F(PresetStore, AnUnreadableIndexIsKeptBeforeTheStoreStartsAgain)
{
    // The text stops inside an element, so it cannot be parsed.
    const std::string damaged = "<solvarine_PresetInformation><Preset><DataID>Lost</DataID><File>Lost.iqarn";
    testsupport::writeBytes(PresetFileManager::getPresetIndexFile(), damaged);
    const auto kept = presetFolder().getChildFile("PresetFileInformation.xml.unreadable");

    // The first manager keeps the damaged bytes aside unchanged and starts with an empty index.
    EXPECT_EQ(store().getIndex().getNumChildElements(), 0);
    EXPECT_EQ(testsupport::readBytes(kept), damaged);

    ASSERT_TRUE(store().importPresetFile(makePresetFile("New")));
    EXPECT_EQ(indexOnDisk().size(), 1u);
    // Writing the new index leaves the kept copy untouched.
    EXPECT_EQ(testsupport::readBytes(kept), damaged);

    // Loading the same damaged index again keeps no second copy; another
    // damaged one is kept beside the first.
    testsupport::writeBytes(PresetFileManager::getPresetIndexFile(), damaged);
    // A new manager meets the same damaged bytes again and makes no second copy.
    delete PresetFileManager::getInstance();
    store();
    // Well-formed XML with another root element is not an index either; it is kept beside the
    // first copy, giving two.
    testsupport::writeBytes(PresetFileManager::getPresetIndexFile(), "<Other/>");
    delete PresetFileManager::getInstance();
    store();
    std::vector<std::string> copies;
    for (const auto& path : everythingBelow(presetFolder()))
        if (path.find(".unreadable") != std::string::npos)
            copies.push_back(path);
    EXPECT_EQ(copies.size(), 2u);
    EXPECT_EQ(testsupport::readBytes(kept), damaged);
}

TEST_F(PresetStore, NothingIsRecordedWhenTheIndexCannotBeWritten)
{
    ASSERT_TRUE(store().importPresetFile(makePresetFile("First")));
    const auto indexBefore = testsupport::readBytes(PresetFileManager::getPresetIndexFile());

    // With the index read-only, the updated index cannot be written: the import fails, and no file
    // for Second stays in the store.
    PresetFileManager::getPresetIndexFile().setReadOnly(true);
    EXPECT_FALSE(store().importPresetFile(makePresetFile("Second")));
    PresetFileManager::getPresetIndexFile().setReadOnly(false);

    EXPECT_EQ(testsupport::readBytes(PresetFileManager::getPresetIndexFile()), indexBefore);
    EXPECT_EQ(store().getIndex().getNumChildElements(), 1);
    EXPECT_EQ(everythingBelow(presetFolder()),
              (std::vector<std::string> { "First.iqarnpreset", "PresetFileInformation.xml" }));

    // A stored file that cannot be replaced fails the import and stays.
    const auto stored = presetFolder().getChildFile("First.iqarnpreset");
    stored.deleteFile();
    // A folder now stands where the stored file was, and no file can replace it.
    stored.createDirectory();
    EXPECT_FALSE(store().importPresetFile(makePresetFile("First", 2)));
    EXPECT_TRUE(stored.isDirectory());
}

TEST_F(PresetStore, TheFactoryPresetIsAmongTheResources)
{
    // Found among the application's resources; importing it stores a byte-identical copy.
    const auto factory = PresetFileManager::findFactoryPresetFile();
    ASSERT_TRUE(factory.existsAsFile());
    ASSERT_TRUE(store().importPresetFile(factory));
    ASSERT_EQ(store().getStoredPresetFiles().size(), 1);
    EXPECT_EQ(testsupport::readBytes(store().getStoredPresetFiles()[0]), testsupport::readBytes(factory));
}

TEST_F(PresetStore, AMegabyteDataIDIsStoredUnderANameCutToTheFileSystemsLimit)
{
    // Its stored name was once built a character at a time: minutes.
    const auto hostile = fuzzcorpus::file("libfile", "preset-huge-dataid.qarnpreset");
    ASSERT_TRUE(store().importPresetFile(hostile));

    const auto files = store().getStoredPresetFiles();
    ASSERT_EQ(files.size(), 1);
    // The stored name is the DataID cut to 200 characters, plus the extension.
    EXPECT_EQ(files[0].getFileName(), juce::String::repeatedString("A", 200) + ".iqarnpreset");
    EXPECT_TRUE(files[0].hasIdenticalContentTo(hostile));

    // The index holds the DataID cut short, and reads back at the next start.
    delete PresetFileManager::getInstance();
    const auto entries = indexOnDisk();
    ASSERT_EQ(entries.size(), 1u);
    // The index records at most maximumIndexedDataIDBytes of the DataID.
    EXPECT_LE(entries[0].dataID.size(), (size_t) PresetFileManager::maximumIndexedDataIDBytes);
    EXPECT_EQ(store().getStoredPresetFiles(), files);
}

TEST_F(PresetStore, PresetsWithHugeDataIDsStayListedAfterTheNextStart)
{
    // Five DataIDs of half a megabyte each that differ only in their last
    // character: written whole, such DataIDs made an index the reader refused.
    // (The preset's name holds the DataID too; both fit one archive entry.)
    const auto hugeID = [](char last) { return juce::String::repeatedString("A", 500000 - 1) + juce::String::charToString(last); };
    for (const char last : { 'A', 'B', 'C', 'D', 'E' })
        ASSERT_TRUE(store().importPresetFile(makePresetFile(hugeID(last)))) << last;
    ASSERT_EQ(store().getIndex().getNumChildElements(), 5);
    // Five DataIDs of 500000 characters written whole would make an index of megabytes; staying
    // under 4096 bytes shows each is recorded cut short, yet the five stay apart.
    EXPECT_LT(PresetFileManager::getPresetIndexFile().getSize(), 4096);

    delete PresetFileManager::getInstance();
    ASSERT_EQ(store().getIndex().getNumChildElements(), 5);
    EXPECT_EQ(store().getStoredPresetFiles().size(), 5);
    // The index was read back whole, so nothing was set aside.
    EXPECT_FALSE(presetFolder().getChildFile("PresetFileInformation.xml.unreadable").exists());

    // The same DataID, in other letter case, still replaces its preset.
    ASSERT_TRUE(store().importPresetFile(makePresetFile(hugeID('c').toLowerCase(), 7)));
    ASSERT_EQ(store().getIndex().getNumChildElements(), 5);
    EXPECT_EQ(firstProgramNameOf(store().getStoredPresetFiles()[2]), "Variant 7   ");

    // Short DataIDs are recorded as they are.
    ASSERT_TRUE(store().importPresetFile(makePresetFile("Short")));
    EXPECT_EQ(indexOnDisk().back().dataID, "Short");
}

TEST_F(PresetStore, AnIndexThatCannotBeReadIsMadeAgainFromTheStoredPresets)
{
    ASSERT_TRUE(store().importPresetFile(makePresetFile("First")));
    ASSERT_TRUE(store().importPresetFile(makePresetFile("Second")));
    ASSERT_TRUE(store().importPresetFile(makePresetFile("Third")));
    const auto stored = store().getStoredPresetFiles();
    ASSERT_EQ(stored.size(), 3);
    // The order of import, as the files' times tell it.
    for (int i = 0; i < stored.size(); ++i)
        ASSERT_TRUE(stored[i].setLastModificationTime(juce::Time(2020, 0, 1, 12, 0) + juce::RelativeTime::minutes(i)));
    // A stored file that is no preset is left out.
    testsupport::writeBytes(presetFolder().getChildFile("Damaged.iqarnpreset"), "not a preset");

    // An index larger than its reader's limit, as older versions wrote.
    delete PresetFileManager::getInstance();
    // maximumDocumentBytes of A's in one DataID, plus the markup, exceed the reader's limit even
    // though the XML is well-formed.
    const std::string oversized = "<solvarine_PresetInformation><Preset><DataID>"
                                  + std::string(data::XmlReadLimits::maximumDocumentBytes, 'A')
                                  + "</DataID><File>First.iqarnpreset</File></Preset></solvarine_PresetInformation>";
    testsupport::writeBytes(PresetFileManager::getPresetIndexFile(), oversized);

    // The index made again lists the three stored files in the order of their times and leaves out
    // Damaged.iqarnpreset.
    EXPECT_EQ(store().getStoredPresetFiles(), stored);
    const auto entries = indexOnDisk();
    ASSERT_EQ(entries.size(), 3u);
    // The DataIDs recorded again are the ones the presets were imported under.
    EXPECT_EQ(entries[0].dataID, "First");
    EXPECT_EQ(entries[1].dataID, "Second");
    EXPECT_EQ(entries[2].dataID, "Third");
    // The oversized index is kept aside byte for byte.
    EXPECT_EQ(testsupport::readBytes(presetFolder().getChildFile("PresetFileInformation.xml.unreadable")), oversized);

    // Importing a known DataID still replaces its file.
    ASSERT_TRUE(store().importPresetFile(makePresetFile("Second", 3)));
    EXPECT_EQ(store().getStoredPresetFiles(), stored);
    EXPECT_EQ(firstProgramNameOf(stored[1]), "Variant 3   ");
}

TEST_F(PresetStore, ThousandsOfTakenNamesLeadToTheFirstFreeOne)
{
    // The index lists "FuzzPresetID.iqarnpreset" and "FuzzPresetID (k)" for
    // k from 2 to 8001, each under another DataID.
    presetFolder();
    delete PresetFileManager::getInstance();
    ASSERT_TRUE(fuzzcorpus::file("presetindex", "preset-index-taken-names.PresetFileInformation.xml")
                    .copyFileTo(PresetFileManager::getPresetIndexFile()));
    // The base name and the numbered names from 2 to 8001 make 8001 entries.
    ASSERT_EQ(store().getIndex().getNumChildElements(), 8001);

    ASSERT_TRUE(store().importPresetFile(makePresetFile("FuzzPresetID")));
    EXPECT_EQ(store().getIndex().getNumChildElements(), 8002);
    const auto entries = indexOnDisk();
    ASSERT_EQ(entries.size(), 8002u);
    EXPECT_EQ(entries.back().dataID, "FuzzPresetID");
    // Every name up to (8001) is taken, so the first free one is (8002).
    EXPECT_EQ(entries.back().file, "FuzzPresetID (8002).iqarnpreset");
    EXPECT_TRUE(presetFolder().getChildFile("FuzzPresetID (8002).iqarnpreset").existsAsFile());
}

TEST_F(PresetStore, IndexesThatHungTheParserAreKeptAside)
{
    for (const auto* name : { "xml-pi-hang.PresetFileInformation.xml", "F2-pi-hang.fuzz_presetindex.timeout.xml" })
    {
        // Each hostile index meets a new manager and an empty folder.
        reset();
        const auto hostile = fuzzcorpus::file("presetindex", name);
        ASSERT_TRUE(hostile.copyFileTo(PresetFileManager::getPresetIndexFile())) << name;
        EXPECT_EQ(store().getIndex().getNumChildElements(), 0) << name;
        // The new manager starts with no entries and keeps the hostile index aside unchanged.
        EXPECT_TRUE(presetFolder().getChildFile("PresetFileInformation.xml.unreadable").hasIdenticalContentTo(hostile))
            << name;
    }
}

namespace
{
// Sets the access and modification times to the same value, to the nanosecond; flag 0 follows a
// symbolic link. ASSERT works here because the function returns void.
void setModificationTime(const juce::File& file, time_t seconds, long nanoseconds)
{
    const struct timespec times[2] = { { seconds, nanoseconds }, { seconds, nanoseconds } };
    ASSERT_EQ(::utimensat(AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0), 0);
}

std::vector<std::string> dataIDsOnDisk()
{
    std::vector<std::string> dataIDs;
    for (const auto& entry : indexOnDisk())
        dataIDs.push_back(entry.dataID);
    return dataIDs;
}

// As at a start after the index was damaged: the new manager sets the bad index aside and makes it
// again from the stored files.
void breakTheIndexAndStartAgain()
{
    delete PresetFileManager::getInstance();
    testsupport::writeBytes(PresetFileManager::getPresetIndexFile(), "not an index");
    PresetFileManager::getInstance();
}
} // namespace

// The index lists the presets in import order; made again from the folder,
// it keeps that order, which the files' names do not tell: "Zeta" came
// first. The three were imported within one second, and a preset imported
// again keeps its place.
TEST_F(PresetStore, AnIndexMadeAgainKeepsTheImportOrderWhereTheNamesSortOtherwise)
{
    // Zeta sorts last by name but is imported first.
    const std::vector<std::string> importOrder { "Zeta", "Alpha", "Mid" };
    for (const auto& dataID : importOrder)
        ASSERT_TRUE(store().importPresetFile(makePresetFile(dataID)));
    const auto stored = store().getStoredPresetFiles();
    ASSERT_EQ(stored.size(), 3);
    // All three get the same whole second and differ only in nanoseconds: 0.1, 0.2 and 0.3 s after
    // it for Zeta, Alpha and Mid. Only the sub-second part orders them.
    for (int i = 0; i < stored.size(); ++i)
        setModificationTime(stored[i], 1700000000, 100000000L * (i + 1));

    breakTheIndexAndStartAgain();
    EXPECT_EQ(dataIDsOnDisk(), importOrder);
    EXPECT_EQ(store().getStoredPresetFiles(), stored);

    // Zeta is imported again; after another rebuild it keeps first place and holds the new
    // version.
    ASSERT_TRUE(store().importPresetFile(makePresetFile("Zeta", 2)));
    breakTheIndexAndStartAgain();
    EXPECT_EQ(dataIDsOnDisk(), importOrder);
    // rfind at position 0 checks for the prefix, since the stored name comes back padded.
    EXPECT_EQ(firstProgramNameOf(store().getStoredPresetFiles()[0]).rfind("Variant 2", 0), 0u);
}

// A stored file whose name is not well-formed UTF-8 is no stored preset's:
// the index made again leaves it out (and reads no other file in its
// place), and it stays as it is.
TEST_F(PresetStore, AnIndexMadeAgainSkipsFilesNamedWithMalformedUtf8)
{
    ASSERT_TRUE(store().importPresetFile(makePresetFile("Kept")));
    // The bytes of a valid preset, copied below under the malformed names.
    const auto bent = testsupport::readBytes(makePresetFile("Bent"));
    const auto folder = presetFolder().getFullPathName().toStdString();
    std::vector<std::string> bentNames;
    for (const auto& c : testsupport::malformedUtf8())
    {
        bentNames.push_back(folder + "/Kept" + c.bytes + ".iqarnpreset");
        // fopen takes the name as raw bytes, so the malformed sequence reaches the file system
        // unchanged.
        FILE* file = std::fopen(bentNames.back().c_str(), "wb");
        ASSERT_NE(file, nullptr) << c.what;
        std::fwrite(bent.data(), 1, bent.size(), file);
        std::fclose(file);
    }

    breakTheIndexAndStartAgain();
    // Only Kept is recorded; none of the copies under malformed names was read as a preset.
    EXPECT_EQ(dataIDsOnDisk(), std::vector<std::string> { "Kept" });
    for (const auto& name : bentNames)
    {
        struct stat info {};
        EXPECT_EQ(::stat(name.c_str(), &info), 0);
        // Each of those files is still there at full size.
        EXPECT_EQ((size_t) info.st_size, bent.size());
    }
}
