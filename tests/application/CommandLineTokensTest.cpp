#include <gtest/gtest.h>

#include "application/CommandLineTokens.h"

namespace
{
using x58316_application::FileToOpen;
using x58316_application::OpenableFileKind;

struct SplitCase
{
    const char* commandLine;
    std::vector<const char*> tokens;
};

TEST(CommandLineTokens, SplitsAtBlanksAndGroupsQuotedText)
{
    const SplitCase cases[] = {
        { "", {} },
        { "a b", { "a", "b" } },
        { "a  b", { "a", "", "b" } },             // an empty token between two blanks is kept
        { "a ", { "a" } },                         // ... but not a trailing one
        { "\"/tmp/my lib.qarnlib\"", { "/tmp/my lib.qarnlib" } },
        { "\"\"", { "" } },                        // a closing quote adds even an empty token
        { "ab\"c d\"", { "abc d" } },              // text before the opening quote stays in the token
        { "-NS \"x y\" /f.qarnprog", { "-NS", "x y", "", "/f.qarnprog" } },
        { "\"unterminated text", { "unterminated text" } }, // what an open quote collected still counts
    };

    for (const auto& testCase : cases)
    {
        const auto tokens = x58316_application::splitCommandLine(testCase.commandLine);
        ASSERT_EQ(tokens.size(), static_cast<int>(testCase.tokens.size())) << testCase.commandLine;
        for (int i = 0; i < tokens.size(); ++i)
            EXPECT_EQ(tokens[i], juce::String(testCase.tokens[static_cast<size_t>(i)])) << testCase.commandLine;
    }
}

TEST(CommandLineTokens, KindComesFromTheLastExtensionIgnoringCase)
{
    const std::pair<const char*, OpenableFileKind> cases[] = {
        { "/a/b.qarnlib", OpenableFileKind::library },
        { "/a/B.QARNLIB", OpenableFileKind::library },
        { "x.QarnProg", OpenableFileKind::program },
        { "/p/Factory.qarnpreset", OpenableFileKind::preset },
        { "/p/x.iqarnpreset", OpenableFileKind::none },
        { "/p/x.qarnlib.bak", OpenableFileKind::none },
        { "/dir.qarnlib/file", OpenableFileKind::none }, // a dot in a folder name does not count
        { "qarnlib", OpenableFileKind::none },
        { "", OpenableFileKind::none },
    };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(x58316_application::openableFileKindOf(path), kind) << path;
}

TEST(CommandLineTokens, SkipsOptionsAndTakesTheFirstOpenableFile)
{
    struct Case
    {
        const char* commandLine;
        const char* path;
        OpenableFileKind kind;
    };
    const Case cases[] = {
        // "-NS" options take their value with them, even one that names a file.
        { "-NSDocumentRevisionsDebugMode /x/skipped.qarnlib /x/LIB.QARNLIB", "/x/LIB.QARNLIB", OpenableFileKind::library },
        { "-psn_0_1234 /x/a.qarnprog", "/x/a.qarnprog", OpenableFileKind::program },
        { "/x/readme.txt /x/p.qarnpreset /x/l.qarnlib", "/x/p.qarnpreset", OpenableFileKind::preset },
        { "\"/x/with blank.qarnprog\" /x/other.qarnlib", "/x/with blank.qarnprog", OpenableFileKind::program },
        { "-NS", "", OpenableFileKind::none },
        { "/x/a.txt -v", "", OpenableFileKind::none },
    };
    for (const auto& testCase : cases)
    {
        const auto found = x58316_application::findFileToOpen(x58316_application::splitCommandLine(testCase.commandLine));
        EXPECT_EQ(found.path, juce::String(testCase.path)) << testCase.commandLine;
        EXPECT_EQ(found.kind, testCase.kind) << testCase.commandLine;
    }
}

// A handed-over path names a file only when it is absolute: a relative one
// meant the sender's own working folder. The file is the one the system
// finds (the folders here do not exist, so they stay as named).
TEST(CommandLineTokens, OnlyAnAbsolutePathNamesAFile)
{
    const struct
    {
        const char* path;
        const char* file; // null: none
    } cases[] = {
        { "/szo-missing/user/lib.qarnlib", "/szo-missing/user/lib.qarnlib" },
        { "/..//../~/lib.qarnlib", "/~/lib.qarnlib" }, // the folder "/~", as the system reads it
        { "lib.qarnlib", nullptr },
        { "./lib.qarnlib", nullptr },
        { "../lib.qarnlib", nullptr },
        { "~/lib.qarnlib", nullptr },
        { "~other/lib.qarnlib", nullptr },
        { "", nullptr },
    };
    for (const auto& c : cases)
    {
        const auto file = x58316_application::fileNamedBy(c.path);
        ASSERT_EQ(file.has_value(), c.file != nullptr) << c.path;
        if (file)
            EXPECT_EQ(file->getFullPathName(), juce::String(c.file));
    }
}
} // namespace
