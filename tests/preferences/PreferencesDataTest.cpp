#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "PreferencesWriteProblemPrinting.h"
#include "preferences/PreferencesData.h"
#include "support/FileSizeLimit.h"
#include "support/UnwritableFolder.h"

using x58316_preferences::PreferencesData;

namespace
{
// Each test starts from the file it writes (or none) and a new store.
class Preferences : public testing::Test
{
protected:
    void SetUp() override
    {
        file = PreferencesData::getPreferencesFile();
        file.getParentDirectory().deleteRecursively();
        file = PreferencesData::getPreferencesFile();
    }

    void TearDown() override
    {
        if (PreferencesData::hasInstance())
            delete PreferencesData::getInstance();
        file.getParentDirectory().deleteRecursively();
    }

    PreferencesData* reopen()
    {
        if (PreferencesData::hasInstance())
            delete PreferencesData::getInstance();
        return PreferencesData::getInstance();
    }

    juce::File file;
};

juce::StringArray childTags(const juce::XmlElement& root)
{
    juce::StringArray tags;
    for (auto* child : root.getChildIterator())
        tags.add(child->getTagName());
    return tags;
}
} // namespace

TEST_F(Preferences, FileLivesInTheApplicationFolderOfTheConfigurationFolder)
{
    const juce::File configHome(juce::SystemStats::getEnvironmentVariable("XDG_CONFIG_HOME", {}));
    EXPECT_EQ(file, configHome.getChildFile("VANTOR solvarine Zadov Ozodarezi").getChildFile("PreferencesData.xml"));
    EXPECT_TRUE(file.getParentDirectory().isDirectory());
}

TEST_F(Preferences, FirstRunDefaultsInTheirOrder)
{
    auto* preferences = PreferencesData::getInstance();
    preferences->writeDefaults();

    const auto& root = preferences->getRoot();
    EXPECT_EQ(root.getTagName(), "PreferencesData");
    EXPECT_EQ(childTags(root), juce::StringArray({ "MidiPortAutoScan", "AutoReceive", "WarnBeforeWriting", "MidiInPort",
                                                   "MidiOutPort", "LastSavedFolder", "ShowPresetWindow",
                                                   "ProgramListHeight" }));
    const char* values[] = { "1", "1", "1", "", "", "", "0", "25" };
    int i = 0;
    for (auto* child : root.getChildIterator())
    {
        EXPECT_TRUE(child->hasAttribute("Value")) << child->getTagName();
        EXPECT_EQ(child->getStringAttribute("Value"), values[i++]) << child->getTagName();
    }
}

TEST_F(Preferences, SavedFileIsReadBackAndWrittenInTheExpectedFormat)
{
    auto* preferences = PreferencesData::getInstance();
    preferences->writeDefaults();
    preferences->setString(x58316_preferences::midiInPortKey, "Port A - in");
    preferences->setInt(x58316_preferences::mainWindowWidthKey, 1024);
    preferences->save();

    const auto text = file.loadFileAsString();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
    EXPECT_TRUE(text.contains("<MidiInPort Value=\"Port A - in\"/>"));

    preferences = reopen();
    EXPECT_EQ(preferences->getString(x58316_preferences::midiInPortKey, "none"), "Port A - in");
    EXPECT_EQ(preferences->getInt(x58316_preferences::mainWindowWidthKey, 0), 1024);
    EXPECT_TRUE(preferences->getBool(x58316_preferences::autoReceiveKey, false));
}

TEST_F(Preferences, KeysMatchIgnoringCaseAndDefaultsDoNotDuplicateThem)
{
    ASSERT_FALSE(PreferencesData::hasInstance());
    file.replaceWithText("<?xml version=\"1.0\"?><PreferencesData><autoreceive Value=\"no\"/>"
                         "<WarnBeforeWriting/></PreferencesData>");
    auto* preferences = reopen();
    preferences->writeDefaults();

    EXPECT_FALSE(preferences->getBool(x58316_preferences::autoReceiveKey, true));
    // An element without a value reads as the fallback and keeps no value.
    EXPECT_TRUE(preferences->getBool(x58316_preferences::warnBeforeWritingKey, true));
    EXPECT_FALSE(preferences->getBool(x58316_preferences::warnBeforeWritingKey, false));
    EXPECT_EQ(childTags(preferences->getRoot()).joinIntoString(","),
              "autoreceive,WarnBeforeWriting,MidiPortAutoScan,MidiInPort,MidiOutPort,LastSavedFolder,"
              "ShowPresetWindow,ProgramListHeight");
}

TEST_F(Preferences, SettingAKeyAgainReplacesItsValueInPlace)
{
    auto* preferences = PreferencesData::getInstance();
    preferences->setInt("First", 1);
    preferences->setInt("Second", 2);
    preferences->setInt("first", 3);
    EXPECT_EQ(childTags(preferences->getRoot()), juce::StringArray({ "First", "Second" }));
    EXPECT_EQ(preferences->getInt("FIRST", 0), 3);
}

TEST_F(Preferences, AnotherRootTagIsUsedAsItIs)
{
    ASSERT_FALSE(PreferencesData::hasInstance());
    file.replaceWithText("<Settings><ProgramListHeight Value=\"31\"/></Settings>");
    auto* preferences = reopen();
    EXPECT_EQ(preferences->getRoot().getTagName(), "Settings");
    EXPECT_EQ(preferences->getInt(x58316_preferences::programListHeightKey, 25), 31);
}

TEST_F(Preferences, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty)
{
    const juce::String cases[] = {
        "this is not xml",
        "<!DOCTYPE lol [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]><PreferencesData/>",
    };
    for (const auto& contents : cases)
    {
        if (PreferencesData::hasInstance())
            delete PreferencesData::getInstance(); // saves, so before the file is written
        file.getSiblingFile("PreferencesData.xml.unreadable").deleteFile();
        file.replaceWithText(contents);
        auto* preferences = PreferencesData::getInstance();
        EXPECT_EQ(preferences->getRoot().getTagName(), "PreferencesData");
        EXPECT_EQ(preferences->getRoot().getNumChildElements(), 0);
        EXPECT_EQ(file.getSiblingFile("PreferencesData.xml.unreadable").loadFileAsString(), contents);
    }
}

// When the unreadable file cannot be copied aside (here its folder takes no
// new file while the store starts), it is the only copy: no save may
// replace it, also once the folder would take one.
TEST_F(Preferences, AnUnreadableFileThatCannotBeKeptAsideIsNeverOverwritten)
{
    file.replaceWithText("not xml at all");

    testing::internal::CaptureStdout();
    PreferencesData* preferences = nullptr;
    {
        testsupport::UnwritableFolder locked(file.getParentDirectory());
        ASSERT_TRUE(locked.isUnwritable());
        preferences = PreferencesData::getInstance();
    }
    preferences->writeDefaults();
    preferences->save();
    delete preferences; // saves once more
    const auto said = juce::String(testing::internal::GetCapturedStdout());

    EXPECT_EQ(file.loadFileAsString(), "not xml at all");
    EXPECT_FALSE(said.contains(" kept as ")) << said;
    EXPECT_TRUE(said.contains("will not be overwritten")) << said;
    EXPECT_EQ(file.getParentDirectory().getNumberOfChildFiles(juce::File::findFilesAndDirectories
                                                              | juce::File::ignoreHiddenFiles),
              1);
}

// The preferences file may be a chain of links into another folder: the
// real file gets the settings and the links stay.
TEST_F(Preferences, SavingFollowsLinksToTheRealFile)
{
    const auto elsewhere = file.getParentDirectory().getSiblingFile("dotfiles");
    ASSERT_TRUE(elsewhere.createDirectory());
    const auto real = elsewhere.getChildFile("preferences.xml");
    const auto middle = elsewhere.getChildFile("current.xml");
    real.replaceWithText("<PreferencesData><MidiInPort Value=\"old\"/></PreferencesData>");
    ASSERT_TRUE(real.createSymbolicLink(middle, true));
    ASSERT_TRUE(middle.createSymbolicLink(file, true));

    auto* preferences = PreferencesData::getInstance();
    EXPECT_EQ(preferences->getString(x58316_preferences::midiInPortKey, {}), "old");
    preferences->setString(x58316_preferences::midiInPortKey, "new");
    preferences->save();

    EXPECT_TRUE(file.isSymbolicLink());
    EXPECT_TRUE(middle.isSymbolicLink());
    EXPECT_TRUE(real.loadFileAsString().contains("<MidiInPort Value=\"new\"/>")) << real.loadFileAsString();
    delete preferences;
    elsewhere.deleteRecursively();
}

struct IntegerCase
{
    const char* text;
    int expected;
};

class PreferenceIntegers : public testing::TestWithParam<IntegerCase>
{
};

TEST_P(PreferenceIntegers, ReadLikeAtoi)
{
    EXPECT_EQ(x58316_preferences::parseIntegerLikeAtoi(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferenceIntegers,
    testing::Values(IntegerCase { " 42ab", 42 }, IntegerCase { "abc", 0 }, IntegerCase { "", 0 },
                    IntegerCase { "-17", -17 }, IntegerCase { "+8", 8 }, IntegerCase { "\t 3 4", 3 },
                    IntegerCase { "99999999999999999999", 2147483647 },
                    IntegerCase { "-99999999999999999999", -2147483647 - 1 }));

struct BooleanCase
{
    const char* text;
    bool expected;
};

class PreferenceBooleans : public testing::TestWithParam<BooleanCase>
{
};

TEST_P(PreferenceBooleans, ReadFromTheFirstCharacter)
{
    EXPECT_EQ(x58316_preferences::parseBooleanText(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferenceBooleans,
    testing::Values(BooleanCase { "1", true }, BooleanCase { "true", true }, BooleanCase { "  Yes", true },
                    BooleanCase { "y", true }, BooleanCase { "T", true }, BooleanCase { "0", false },
                    BooleanCase { "no", false }, BooleanCase { "", false }, BooleanCase { "false", false },
                    BooleanCase { "2", false }));

TEST_F(Preferences, SavedFileEndsEveryLineWithCarriageReturnLineFeed)
{
    auto* preferences = PreferencesData::getInstance();
    preferences->writeDefaults();
    preferences->save();

    const auto text = file.loadFileAsString();
    ASSERT_TRUE(text.contains("\r\n"));
    for (int i = 0; i < text.length(); ++i)
        if (text[i] == '\n')
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare line feed at " << i;

    preferences = reopen();
    EXPECT_EQ(preferences->getInt(x58316_preferences::programListHeightKey, 0), 25);
    EXPECT_FALSE(preferences->getBool(x58316_preferences::showPresetWindowKey, true));
    EXPECT_EQ(preferences->getString(x58316_preferences::midiOutPortKey, "fallback"), "");
}

TEST_F(Preferences, TypedGettersOnOddValues)
{
    ASSERT_FALSE(PreferencesData::hasInstance());
    file.replaceWithText("<PreferencesData>"
                         "<ProgramListHeight Value=\" 42ab\"/>"
                         "<MainWindowWidth Value=\"wide\"/>"
                         "<MainWindowHeight value=\"300\"/>"
                         "<AutoReceive Value=\"  yes\"/>"
                         "<ShowPresetWindow Value=\"\"/>"
                         "<MidiInPort/>"
                         "</PreferencesData>");
    auto* preferences = reopen();

    EXPECT_EQ(preferences->getInt(x58316_preferences::programListHeightKey, 25), 42);
    EXPECT_EQ(preferences->getInt(x58316_preferences::mainWindowWidthKey, 800), 0);
    // The attribute name is matched exactly: "value" is not "Value".
    EXPECT_EQ(preferences->getInt(x58316_preferences::mainWindowHeightKey, 600), 600);
    EXPECT_TRUE(preferences->getBool(x58316_preferences::autoReceiveKey, false));
    EXPECT_FALSE(preferences->getBool(x58316_preferences::showPresetWindowKey, true));
    EXPECT_EQ(preferences->getString(x58316_preferences::midiInPortKey, "fallback"), "fallback");
    EXPECT_EQ(preferences->getString("NoSuchKey", "fallback"), "fallback");
    // Reading never creates an element.
    EXPECT_EQ(preferences->getRoot().getNumChildElements(), 6);
}

TEST_F(Preferences, AFailedSaveIsReportedAndKeepsTheStore)
{
    auto* preferences = PreferencesData::getInstance();
    preferences->setInt(x58316_preferences::programListHeightKey, 31);

    // A folder where the file should be cannot be replaced by the file.
    file.deleteFile();
    ASSERT_TRUE(file.createDirectory());
    ASSERT_TRUE(file.getChildFile("occupied").replaceWithText("x"));

    std::fflush(stdout);
    testing::internal::CaptureStdout();
    preferences->save();
    std::fflush(stdout);
    const auto printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(printed, "Cannot write preferences file " + file.getFullPathName().toStdString() + "\n");
    EXPECT_EQ(preferences->getInt(x58316_preferences::programListHeightKey, 25), 31);
    EXPECT_TRUE(file.getChildFile("occupied").existsAsFile());

    // The store still saves once the way is clear.
    file.deleteRecursively();
    preferences->save();
    EXPECT_TRUE(file.existsAsFile());
}

TEST_F(Preferences, HostileFilesAreKeptAsideAndTheNextStartReadsWhatWasSaved)
{
    // Nesting that overflowed the stack at every start, a processing
    // instruction that never returned, and a tag name in overlong UTF-8 that
    // was loaded and then saved as a file no start could read.
    const char* names[] = { "xml-deep-nesting.PreferencesData.xml", "xml-pi-hang.PreferencesData.xml",
                            "prefs-saved-not-loadable.PreferencesData.xml", "F2-pi-hang.fuzz_prefs.timeout.xml",
                            "F4-saved-not-loadable.fuzz_prefs.min.xml" };
    const auto kept = file.getSiblingFile("PreferencesData.xml.unreadable");
    for (const auto* name : names)
    {
        if (PreferencesData::hasInstance())
            delete PreferencesData::getInstance();
        kept.deleteFile();
        const auto hostile = juce::File(SZO_SOURCE_DIR).getChildFile("tests/fuzz/corpus/prefs").getChildFile(name);
        ASSERT_TRUE(hostile.copyFileTo(file)) << name;

        auto* preferences = PreferencesData::getInstance();
        EXPECT_TRUE(kept.hasIdenticalContentTo(hostile)) << name;
        EXPECT_EQ(preferences->getRoot().getNumChildElements(), 0) << name;
        preferences->writeDefaults();
        preferences->setInt(x58316_preferences::mainWindowWidthKey, 1234);

        kept.deleteFile();
        preferences = reopen(); // saves, then loads what was saved
        EXPECT_FALSE(kept.existsAsFile()) << name;
        EXPECT_EQ(preferences->getInt(x58316_preferences::mainWindowWidthKey, 0), 1234) << name;
    }
}

TEST_F(Preferences, AFifoOrADeviceInPlaceOfTheFileIsNeitherWaitedForNorReadNorReplaced)
{
    // Opened the usual way, the FIFO would block the start for ever and
    // /dev/zero would be read without end.
    const auto path = file.getFullPathName().toStdString();
    const struct
    {
        const char* what;
        std::function<int()> make;
    } cases[] = {
        { "a FIFO", [&] { return ::mkfifo(path.c_str(), 0600); } },
        { "a link to /dev/zero", [&] { return ::symlink("/dev/zero", path.c_str()); } },
    };
    for (const auto& c : cases)
    {
        if (PreferencesData::hasInstance())
            delete PreferencesData::getInstance();
        file.deleteFile();
        ASSERT_EQ(c.make(), 0) << c.what;

        auto* preferences = PreferencesData::getInstance();
        EXPECT_EQ(preferences->getRoot().getNumChildElements(), 0) << c.what;
        preferences->setInt(x58316_preferences::mainWindowHeightKey, 700);
        preferences->save();
        delete PreferencesData::getInstance();

        struct stat info {};
        ASSERT_EQ(::lstat(path.c_str(), &info), 0) << c.what;
        EXPECT_FALSE(S_ISREG(info.st_mode)) << c.what << ": the special file was replaced";
        EXPECT_FALSE(file.getSiblingFile("PreferencesData.xml.unreadable").exists()) << c.what;
    }
}

// What keeps the settings from being saved is told once in a run, to the
// teller the application sets once its window can show it: what is known
// when it is set, or a save that failed before, or else the first save that
// fails later. Standard output keeps its line for every failed save.
namespace
{
using x58316_preferences::PreferencesWriteProblem;
using Kind = PreferencesWriteProblem::Kind;

// What the store tells, from its creation to its end (it stops the
// telling, as the application does).
class ToldProblems
{
public:
    explicit ToldProblems(PreferencesData& storeToHear) : store(storeToHear) { listen(); }
    ~ToldProblems() { store.tellWriteProblemTo({}); }

    void listen()
    {
        store.tellWriteProblemTo([this](const PreferencesWriteProblem& problem) { told.push_back(problem); });
    }

    std::vector<PreferencesWriteProblem> told;

private:
    PreferencesData& store;
};

// Saves, giving what the save printed.
std::string printedBySave(PreferencesData& preferences)
{
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    preferences.save();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}
} // namespace

TEST_F(Preferences, AFileKnownNotToBeWritableIsToldOnceWhenTheTellingStarts)
{
    file.replaceWithText("<PreferencesData><ProgramListHeight Value=\"31\"/></PreferencesData>");
    ASSERT_EQ(::chmod(file.getFullPathName().toRawUTF8(), 0444), 0);
    auto* preferences = reopen();
    preferences->setInt(x58316_preferences::programListHeightKey, 40);

    ToldProblems problems(*preferences);
    ASSERT_EQ(problems.told.size(), 1u) << "not told when the telling started";
    EXPECT_EQ(problems.told[0].kind, Kind::readOnlyFile);
    EXPECT_EQ(problems.told[0].file.getFullPathName(), file.getFullPathName());

    // Every later failure says its line, and nothing more is told.
    for (int save = 0; save < 2; ++save)
        EXPECT_EQ(printedBySave(*preferences),
                  "Cannot write preferences file " + file.getFullPathName().toStdString() + "\n");
    problems.listen();
    EXPECT_EQ(problems.told.size(), 1u) << "told again in the same run";
    EXPECT_TRUE(file.loadFileAsString().contains("\"31\""));

    ::chmod(file.getFullPathName().toRawUTF8(), 0644);
}

TEST_F(Preferences, AWritableFileTellsNothingUntilASaveFailsAndThenOnce)
{
    auto* preferences = PreferencesData::getInstance();
    ToldProblems problems(*preferences);
    preferences->save();
    EXPECT_TRUE(file.existsAsFile());
    EXPECT_TRUE(problems.told.empty()) << "told of a file that can be written";

    // A folder takes the file's name during the run.
    ASSERT_TRUE(file.deleteFile());
    ASSERT_TRUE(file.getChildFile("occupied").create().wasOk());
    for (int save = 0; save < 2; ++save)
        EXPECT_EQ(printedBySave(*preferences),
                  "Cannot write preferences file " + file.getFullPathName().toStdString() + "\n");
    ASSERT_EQ(problems.told.size(), 1u);
    EXPECT_EQ(problems.told[0].kind, Kind::notAFile);
    EXPECT_EQ(problems.told[0].file.getFullPathName(), file.getFullPathName());
    file.deleteRecursively();
}

// A save during the start, before the window could tell it (the main
// window's stored place corrected), is told when the telling starts, and
// what the check finds then is not told besides.
TEST_F(Preferences, ASaveThatFailedBeforeTheTellingIsToldWhenItStarts)
{
    auto* preferences = PreferencesData::getInstance();
    ASSERT_TRUE(file.getChildFile("occupied").create().wasOk());
    printedBySave(*preferences);

    // The folder is gone again when the telling starts: what the save met
    // is told all the same.
    file.deleteRecursively();
    ToldProblems problems(*preferences);
    ASSERT_EQ(problems.told.size(), 1u);
    EXPECT_EQ(problems.told[0].kind, Kind::notAFile);
}

// Stopped (the windows are going), a failed save is said on standard output
// only.
TEST_F(Preferences, NothingIsToldWhileTheTellingIsStopped)
{
    auto* preferences = PreferencesData::getInstance();
    ToldProblems problems(*preferences);
    preferences->tellWriteProblemTo({});
    ASSERT_TRUE(file.getChildFile("occupied").create().wasOk());
    EXPECT_FALSE(printedBySave(*preferences).empty());
    EXPECT_TRUE(problems.told.empty());
    file.deleteRecursively();
}

// A save that fails where nothing could be told beforehand is told with
// the save's own words.
TEST_F(Preferences, ASaveThatFailsForAReasonNotKnownBeforeIsToldWithTheSavesWords)
{
    auto* preferences = PreferencesData::getInstance();
    preferences->setString(x58316_preferences::midiInPortKey, juce::String::repeatedString("x", 4096));
    ToldProblems problems(*preferences);
    ASSERT_TRUE(problems.told.empty());
    {
        // Room for the folder's entries but not for the settings.
        testsupport::FileSizeLimit limit(1024);
        printedBySave(*preferences);
    }
    ASSERT_EQ(problems.told.size(), 1u);
    EXPECT_EQ(problems.told[0].kind, Kind::saveFailed);
    EXPECT_EQ(problems.told[0].writeError, file::WriteError::writeData);
    EXPECT_EQ(problems.told[0].file.getFullPathName(), file.getFullPathName());
}

// The unreadable file that could not be kept aside is never overwritten:
// the settings of the whole run are lost, and the user is told so once.
TEST_F(Preferences, AnUnreadableFileThatCannotBeKeptAsideIsToldOnce)
{
    file.replaceWithText("not xml at all");
    PreferencesData* preferences = nullptr;
    {
        testsupport::UnwritableFolder locked(file.getParentDirectory());
        ASSERT_TRUE(locked.isUnwritable());
        preferences = PreferencesData::getInstance();
    }
    ToldProblems problems(*preferences);
    ASSERT_EQ(problems.told.size(), 1u) << "not told when the telling started";
    printedBySave(*preferences);
    ASSERT_EQ(problems.told.size(), 1u);
    EXPECT_EQ(problems.told[0].kind, Kind::unreadableFileKept);
    EXPECT_EQ(problems.told[0].file.getFullPathName(), file.getFullPathName());
    EXPECT_EQ(file.loadFileAsString(), "not xml at all");
}
