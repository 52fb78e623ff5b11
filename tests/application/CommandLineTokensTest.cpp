#include <gtest/gtest.h>

#include "application/CommandLineTokens.h"

namespace
{
using x58316_application::FileToOpen;
using x58316_application::OpenableFileKind;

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
        juce::StringArray arguments;
        const char* path;
        OpenableFileKind kind;
        int index;
    };
    const Case cases[] = {
        // "-NS" options take their value with them, even one that names a file.
        { { "-NSDocumentRevisionsDebugMode", "/x/skipped.qarnlib", "/x/LIB.QARNLIB" }, "/x/LIB.QARNLIB", OpenableFileKind::library, 2 },
        { { "-NSa b", "/x/z.qarnlib", "/x/w.qarnlib" }, "/x/w.qarnlib", OpenableFileKind::library, 2 },
        { { "-NS", "-NS", "/x/a.qarnlib" }, "/x/a.qarnlib", OpenableFileKind::library, 2 }, // the second is the value
        { { "-psn_0_1234", "/x/a.qarnprog" }, "/x/a.qarnprog", OpenableFileKind::program, 1 },
        { { "-x.qarnlib", "/x/b.qarnlib" }, "/x/b.qarnlib", OpenableFileKind::library, 1 },
        { { "/x/readme.txt", "/x/p.qarnpreset", "/x/l.qarnlib" }, "/x/p.qarnpreset", OpenableFileKind::preset, 1 },
        { { "/x/with blank.qarnprog", "/x/other.qarnlib" }, "/x/with blank.qarnprog", OpenableFileKind::program, 0 },
        { { "", "/x/\"q\".qarnlib" }, "/x/\"q\".qarnlib", OpenableFileKind::library, 1 },
        { { "-NS" }, "", OpenableFileKind::none, -1 },
        { { "/x/a.txt", "-v" }, "", OpenableFileKind::none, -1 },
        { {}, "", OpenableFileKind::none, -1 },
    };
    for (const auto& testCase : cases)
    {
        const auto found = x58316_application::findFileToOpen(testCase.arguments);
        const auto shown = testCase.arguments.joinIntoString("|");
        EXPECT_EQ(found.path, juce::String(testCase.path)) << shown;
        EXPECT_EQ(found.kind, testCase.kind) << shown;
        EXPECT_EQ(found.index, testCase.index) << shown;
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
