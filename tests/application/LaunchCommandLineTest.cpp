#include <gtest/gtest.h>

#include "application/CommandLineTokens.h"
#include "application/LaunchCommandLine.h"

namespace
{
using x58316_application::makeLaunchCommandLine;

juce::StringArray textsOf(const std::vector<std::string>& utf8)
{
    juce::StringArray texts;
    for (const auto& bytes : utf8)
        texts.add(juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size())));
    return texts;
}

std::string shown(const std::vector<std::string>& arguments)
{
    return testing::PrintToString(arguments);
}

// Every argument stays one argument with each of its characters; paths
// become absolute in the working folder, options and their values stay as
// they are, and the file the handler opens is the one named.
TEST(LaunchCommandLine, EveryArgumentArrivesWholeAndPathsBecomeAbsolute)
{
    const std::string folder = "/home/user/documents";
    const std::string in = folder + "/";
    const struct
    {
        std::vector<std::string> arguments;
        std::vector<std::string> expected; // UTF-8
        std::string opens;                 // empty: nothing
    } cases[] = {
        { {}, {}, "" },
        { { "dup.qarnlib" }, { in + "dup.qarnlib" }, in + "dup.qarnlib" },
        { { "../other/p.qarnprog" }, { in + "../other/p.qarnprog" }, in + "../other/p.qarnprog" }, // resolved by the system
        { { "~x.qarnpreset" }, { in + "~x.qarnpreset" }, in + "~x.qarnpreset" }, // a name, not a home folder
        { { "/abs/lib.qarnlib" }, { "/abs/lib.qarnlib" }, "/abs/lib.qarnlib" },
        { { "quote\"nospace.qarnprog" }, { in + "quote\"nospace.qarnprog" }, in + "quote\"nospace.qarnprog" },
        { { "say \"hi\".qarnprog" }, { in + "say \"hi\".qarnprog" }, in + "say \"hi\".qarnprog" },
        { { "\"both\".qarnlib" }, { in + "\"both\".qarnlib" }, in + "\"both\".qarnlib" },
        { { "back\\slash.qarnlib" }, { in + "back\\slash.qarnlib" }, in + "back\\slash.qarnlib" },
        { { " two  blanks .qarnlib" }, { in + " two  blanks .qarnlib" }, in + " two  blanks .qarnlib" },
        { { "tab\there.qarnlib" }, { in + "tab\there.qarnlib" }, in + "tab\there.qarnlib" },
        { { "new\nline.qarnlib" }, { in + "new\nline.qarnlib" }, in + "new\nline.qarnlib" },
        { { "./-dash.qarnlib" }, { in + "./-dash.qarnlib" }, in + "./-dash.qarnlib" },
        { { "-dash.qarnlib", "after.qarnlib" }, { "-dash.qarnlib", in + "after.qarnlib" }, in + "after.qarnlib" },
        { { "-v", "lib.qarnlib" }, { "-v", in + "lib.qarnlib" }, in + "lib.qarnlib" },
        { { "-NSa b", "z.qarnlib", "w.qarnlib" }, { "-NSa b", "z.qarnlib", in + "w.qarnlib" }, in + "w.qarnlib" },
        { { "-NSDocumentRevisionsDebugMode", "YES", "lib.QARNLIB" },
          { "-NSDocumentRevisionsDebugMode", "YES", in + "lib.QARNLIB" },
          in + "lib.QARNLIB" },
        { { "", "x.qarnpreset" }, { "", in + "x.qarnpreset" }, in + "x.qarnpreset" },
        // What is skipped may be anything: it is skipped wherever it arrives.
        { { "-NSx", "v\xff.qarnlib", "ok.qarnlib" }, { "-NSx", "v\xef\xbf\xbd.qarnlib", in + "ok.qarnlib" }, in + "ok.qarnlib" },
        { { "notes\xfe.txt", "ok.qarnlib", "later\xff.qarnlib" },
          { in + "notes\xef\xbf\xbd.txt", in + "ok.qarnlib", in + "later\xef\xbf\xbd.qarnlib" },
          in + "ok.qarnlib" },
    };

    for (const auto& c : cases)
    {
        const auto launch = makeLaunchCommandLine(c.arguments, folder);
        EXPECT_EQ(launch.arguments, textsOf(c.expected)) << shown(c.arguments);
        EXPECT_EQ(launch.refusal, juce::String()) << shown(c.arguments);
        EXPECT_EQ(x58316_application::findFileToOpen(launch.arguments).path.toStdString(), c.opens)
            << shown(c.arguments);
    }
}

TEST(LaunchCommandLine, AnyWorkingFolderGivesOneSlashBeforeTheName)
{
    const std::pair<std::string, std::string> cases[] = {
        { "/", "/x.qarnlib" },
        { "/a/", "/a/x.qarnlib" },
        { "/a//", "/a/x.qarnlib" },
        { "/a b/\"c\"", "/a b/\"c\"/x.qarnlib" },
    };
    for (const auto& [folder, expected] : cases)
        EXPECT_EQ(makeLaunchCommandLine({ "x.qarnlib" }, folder).arguments, juce::StringArray { expected }) << folder;
}

// The file the command line opens must be named exactly; when it cannot be,
// the launch is refused with the reason, and never another file is named.
TEST(LaunchCommandLine, AFileThatCannotBeNamedExactlyRefusesTheLaunch)
{
    const struct
    {
        std::vector<std::string> arguments;
        std::string workingFolder;
        const char* reason; // nullptr: not refused
    } cases[] = {
        { { "bad\xff.qarnlib" }, "/home/user", "not valid UTF-8" },
        { { "\xc0\xae\xc0\xae/x.qarnlib" }, "/home/user", "not valid UTF-8" },       // an overlong ".."
        { { "/a/\xed\xa0\x80.qarnprog" }, "/home/user", "not valid UTF-8" },         // a surrogate
        { { "-v", "ok.qarnlib", "/x.qarnlib" }, "/home/\xfe", "not valid UTF-8" },    // the folder's bytes
        { { "/abs/ok.qarnlib" }, "/home/\xfe", nullptr },                            // the folder is not used
        { { "rel.qarnpreset" }, "", "relative" },                                    // the folder is unknown
        { { "/abs.qarnpreset", "rel.qarnlib" }, "", nullptr },
        { { "-NS", "bad\xff.qarnlib" }, "/home/user", nullptr },                     // an option's value
    };
    for (const auto& c : cases)
    {
        const auto launch = makeLaunchCommandLine(c.arguments, c.workingFolder);
        if (c.reason == nullptr)
        {
            EXPECT_EQ(launch.refusal, juce::String()) << shown(c.arguments);
            continue;
        }
        EXPECT_TRUE(launch.refusal.contains(c.reason)) << shown(c.arguments) << ": " << launch.refusal;
        EXPECT_TRUE(launch.refusal.contains("not opened")) << launch.refusal;
    }
}

TEST(LaunchCommandLine, ArgumentsAreCheckedBeforeTheFrameworkReadsThem)
{
    const char* argv[] = { "app", "x \xf4", "ok.qarnlib" };
    const auto checked = x58316_application::checkArguments(3, argv);
    ASSERT_EQ(checked.size(), 3u);
    EXPECT_EQ(checked[0], "app");
    EXPECT_EQ(checked[1], "x \xef\xbf\xbd");
    EXPECT_EQ(checked[2], "ok.qarnlib");
}
} // namespace
