/*
 * Tests the platform typeface helpers. It checks which font files the framework reads, how a
 * folder list is reduced to its outermost folders, and which folders hold the first installed
 * family. It also checks a typeface scan that is held back until a name is chosen. Each scan case
 * runs in a fresh helper process, which re-enters the disabled helper test by name and gets its
 * case through environment settings. That way, no typeface has been read before the scan begins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/TypefaceFolders.h"
#include "platform/Typefaces.h"
#include "support/HelperProcess.h"
#include "support/ScopedEnvironment.h"

namespace
{
// Matching ignores case ("A.OTF" is accepted) and looks only at the final extension of the last
// path part, so ".pcf.gz", a folder named "ttf" and a ".ttf" folder are all refused. An empty path
// is refused too.
TEST(TypefaceFolders, TheFrameworksKindsOfFileAreKnownByTheirExtension)
{
    struct Case
    {
        const char* path;
        bool read;
    };
    const Case cases[] = {
        { "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", true },
        { "/fonts/A.OTF", true },
        { "/fonts/x/NimbusSans-Bold.pfb", true },
        { "/fonts/misc/6x13.pcf", true },
        { "/fonts/NotoSansCJK-Regular.ttc", false }, // a collection
        { "/fonts/NimbusSans-Bold.t1", false },
        { "/fonts/misc/6x13.pcf.gz", false },
        { "/fonts/ttf", false },
        { "/fonts.ttf/readme", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::isTypefaceFileTheFrameworkReads(c.path), c.read) << c.path;
}

// A trailing slash names the same folder, so "/a/b/" is dropped as a duplicate. A shared prefix
// without a separator is not nesting. "/" swallows every other folder, empty entries are dropped,
// and the first-seen order is kept.
TEST(TypefaceFolders, OnlyTheOutermostFoldersAreKeptEachOnceInTheirOrder)
{
    struct Case
    {
        juce::StringArray folders;
        juce::StringArray outermost;
    };
    const Case cases[] = {
        { { "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts", "/usr/local/share/fonts" },
          { "/usr/share/fonts", "/usr/local/share/fonts" } },
        { { "/a/b", "/a/b/", "/a/bc" }, { "/a/b", "/a/bc" } }, // "/a/bc" is not inside "/a/b"
        { { "/x/y/z", "/x/y" }, { "/x/y" } },
        { { "/", "/usr/share/fonts" }, { "/" } },
        { { "", "/fonts" }, { "/fonts" } },
        { {}, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::outermostFolders(c.folders), c.outermost) << c.folders.joinIntoString(" ");
}

// The typefaces the set-up installs (see tools/packages.sh).
TEST(TypefaceFolders, TheFirstInstalledFamilyGivesTheFoldersOfItsFilesTheFrameworkReads)
{
    // The first candidate is absent, so the lookup must skip it and stop at DejaVu Sans without
    // going on to IPAGothic.
    const auto folders = platform::findFoldersOfFirstInstalledFamily(
        { "No Such Family Anywhere", "DejaVu Sans", "IPAGothic" });
    ASSERT_FALSE(folders.isEmpty());
    bool dejaVuThere = false;
    for (const auto& folder : folders)
    {
        EXPECT_TRUE(juce::File(folder).isDirectory()) << folder;
        dejaVuThere = dejaVuThere || juce::File(folder).getChildFile("DejaVuSans.ttf").existsAsFile();
        EXPECT_FALSE(juce::File(folder).getChildFile("ipag.ttf").existsAsFile()) << "only the first family";
    }
    EXPECT_TRUE(dejaVuThere) << folders.joinIntoString(" ");

    // With no installed candidate the result is empty rather than some fallback folder.
    EXPECT_TRUE(platform::findFoldersOfFirstInstalledFamily({ "No Such Family Anywhere" }).isEmpty());

    const auto all = platform::findAllTypefaceFolders();
    ASSERT_FALSE(all.isEmpty());
    // Every folder of the family must equal, or lie inside, one of the outermost folders from the
    // full search.
    for (const auto& folder : folders)
        EXPECT_TRUE(std::any_of(all.begin(), all.end(),
                                [&folder](const juce::String& outer) {
                                    return juce::File(folder).isAChildOf(juce::File(outer))
                                           || juce::File(folder) == juce::File(outer);
                                }))
            << folder << " lies in none of " << all.joinIntoString(" ");
}

// Run in a process of its own, whose framework has read no typeface yet: a
// scan held back as the application holds it, then the choice.
TEST(TypefaceScanHelper, DISABLED_ChoosesAfterAHeldBackScan)
{
    // These settings come from the parent test below, one set per case.
    const auto wanted = testsupport::helperSetting("SZO_TYPEFACE_WANTED");
    const auto expected = testsupport::helperSetting("SZO_TYPEFACE_EXPECTED");
    const bool restRead = testsupport::helperSetting("SZO_TYPEFACE_REST_READ") == "1";

    // Holding back succeeds here because the parent cleared JUCE_FONT_PATH. The order is hold
    // back, start the scan, then choose.
    ASSERT_TRUE(platform::holdBackTypefaceScan());
    platform::startTypefaceScan(wanted, false);
    EXPECT_EQ(platform::chooseInstalledTypefaceName(wanted, false), expected);
    EXPECT_EQ(std::getenv("JUCE_FONT_PATH"), nullptr) << "the variable is left as it was";
    // A typeface of another folder is listed only when every folder was read.
    EXPECT_EQ(juce::Font::findAllTypefaceNames().contains("IPAGothic"), restRead);
}

TEST(TypefaceScan, HeldBackItReadsTheFirstInstalledCandidateAndTheRestOnlyWhenThatOneCannotDraw)
{
    struct Case
    {
        const char* wanted;
        const char* chosen;
        bool restRead;
    };
    const Case cases[] = {
        { "DejaVu Sans", "DejaVu Sans", false },
        // Installed, but without Latin letters: the other folders are read,
        // and the first Latin fallback is chosen.
        { "Droid Sans Fallback", "DejaVu Sans", true },
        // Not installed: the first fallback the system has.
        { "No Such Family Anywhere", "DejaVu Sans", false },
    };
    // The variable is cleared for the whole run, because a set value makes holdBackTypefaceScan
    // decline, as the last test shows.
    testsupport::ScopedEnvironment environment;
    environment.set("JUCE_FONT_PATH", nullptr);
    for (const auto& c : cases)
    {
        // Each case gets a new process, so the framework's typeface list starts unread every time.
        testsupport::HelperProcess helper("TypefaceScanHelper.DISABLED_ChoosesAfterAHeldBackScan",
                                          { { "SZO_TYPEFACE_WANTED", c.wanted },
                                            { "SZO_TYPEFACE_EXPECTED", c.chosen },
                                            { "SZO_TYPEFACE_REST_READ", c.restRead ? "1" : "0" } });
        ASSERT_TRUE(helper.hasStarted());
        EXPECT_TRUE(helper.finishedWell(60000)) << c.wanted;
    }
}

// A JUCE_FONT_PATH the user set makes holdBackTypefaceScan return false and keeps the value
// exactly as given.
TEST(TypefaceScan, AFolderListTheUserGaveIsLeftAlone)
{
    testsupport::ScopedEnvironment environment;
    environment.set("JUCE_FONT_PATH", "/usr/share/fonts");
    EXPECT_FALSE(platform::holdBackTypefaceScan());
    EXPECT_STREQ(std::getenv("JUCE_FONT_PATH"), "/usr/share/fonts");
}
} // namespace
