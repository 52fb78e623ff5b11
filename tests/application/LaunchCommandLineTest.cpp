#include <gtest/gtest.h>

#include "application/CommandLineTokens.h"
#include "application/LaunchCommandLine.h"

namespace
{
using x58316_application::makeLaunchCommandLine;

TEST(LaunchCommandLine, PathsBecomeAbsoluteInTheLaunchFolderAndOptionsStayAsTheyAre)
{
    const juce::File launchFolder("/home/user/documents");
    const struct
    {
        std::vector<std::string> arguments;
        const char* expected; // UTF-8
    } cases[] = {
        { {}, "" },
        { { "dup.qarnlib" }, "/home/user/documents/dup.qarnlib" },
        { { "../other/p.qarnprog" }, "/home/user/documents/../other/p.qarnprog" }, // resolved by the system
        { { "~x.qarnpreset" }, "/home/user/documents/~x.qarnpreset" },             // a name, not a home folder
        { { "/abs/lib.qarnlib" }, "/abs/lib.qarnlib" },
        { { "my lib.qarnlib" }, "\"/home/user/documents/my lib.qarnlib\"" },
        { { "-v", "lib.qarnlib" }, "-v /home/user/documents/lib.qarnlib" },
        { { "-NSDocumentRevisionsDebugMode", "YES", "lib.QARNLIB" },
          "-NSDocumentRevisionsDebugMode YES /home/user/documents/lib.QARNLIB" },
        { { "x \xf4" }, "\"/home/user/documents/x \xef\xbf\xbd\"" },
    };

    for (const auto& c : cases)
        EXPECT_EQ(makeLaunchCommandLine(c.arguments, launchFolder), juce::String(juce::CharPointer_UTF8(c.expected)))
            << c.expected;
}

TEST(LaunchCommandLine, TheRunningInstanceFindsTheFileTheLaunchMeant)
{
    const juce::File launchFolder("/home/user/my documents");
    const std::vector<std::string> arguments { "-psn_0_1", "notes.txt", "sub dir/Library One.qarnlib" };

    const auto toOpen = x58316_application::findFileToOpen(
        x58316_application::splitCommandLine(makeLaunchCommandLine(arguments, launchFolder)));

    EXPECT_EQ(toOpen.path, "/home/user/my documents/sub dir/Library One.qarnlib");
    EXPECT_EQ(toOpen.kind, x58316_application::OpenableFileKind::library);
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
