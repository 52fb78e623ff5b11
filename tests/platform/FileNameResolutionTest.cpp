#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/FileNameResolution.h"
#include "support/MalformedUtf8.h"
#include "support/TemporaryFolder.h"

namespace
{
// A folder "real" with a file and a folder "sub" in it, a file of the same
// name beside "real", a link "link" to real/sub and a link to the file in
// "real": names that mean one file to the kernel and another as text.
struct LinkedFolders
{
    testsupport::TemporaryFolder folder;
    std::string top;

    LinkedFolders()
    {
        char* real = ::realpath(folder.getFolder().getFullPathName().toRawUTF8(), nullptr);
        top = real;
        std::free(real);
        folder.getFile("real/sub").createDirectory();
        folder.getFile("real/x.qarnlib").replaceWithText("read");
        folder.getFile("x.qarnlib").replaceWithText("other");
        ::symlink((top + "/real/sub").c_str(), (top + "/link").c_str());
        ::symlink("real/x.qarnlib", (top + "/lastlink.qarnlib").c_str());
    }
};

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

// Each name resolves to the file the kernel opens for it, written without
// ".", ".." or doubled "/" (so the framework's path parsing keeps it); the
// last component stays as named, a link included.
TEST(FileNameResolution, ANameMeansTheFileTheSystemOpensForIt)
{
    LinkedFolders f;
    const struct
    {
        const char* name;     // after the top folder
        const char* expected; // after the top folder
    } cases[] = {
        { "/link/../x.qarnlib", "/real/x.qarnlib" },
        { "/link/./../x.qarnlib", "/real/x.qarnlib" },
        { "/link/../../x.qarnlib", "/x.qarnlib" },
        { "/./x.qarnlib", "/x.qarnlib" },
        { "//x.qarnlib", "/x.qarnlib" },
        { "/real//./x.qarnlib", "/real/x.qarnlib" },
        { "/link//..//x.qarnlib", "/real/x.qarnlib" },
        { "/lastlink.qarnlib", "/lastlink.qarnlib" },
        { "/link/../../lastlink.qarnlib", "/lastlink.qarnlib" },
    };
    for (const auto& c : cases)
    {
        const auto name = f.top + c.name;
        const auto resolved = platform::resolveFileName(juce::String::fromUTF8(name.c_str()));
        ASSERT_TRUE(resolved.has_value()) << c.name;
        const auto path = resolved->getFullPathName();
        EXPECT_EQ(path.toStdString(), f.top + c.expected) << c.name;
        EXPECT_TRUE(sameFile(name, path.toStdString())) << c.name;
        EXPECT_EQ(juce::File(path).getFullPathName(), path) << c.name;
    }
    EXPECT_TRUE(juce::File(f.top + "/lastlink.qarnlib").isSymbolicLink());
}

// A name ending with "/", "." or ".." names a folder, which must exist;
// folders that do not exist yet are kept as written, but ".." cannot climb
// out of one; a file cannot stand for a folder; anything not absolute or not
// well-formed UTF-8 names nothing.
TEST(FileNameResolution, FoldersMissingFoldersAndNamesThatNameNothing)
{
    LinkedFolders f;
    const struct
    {
        std::string name;
        std::optional<std::string> expected;
    } cases[] = {
        { f.top + "/link/..", f.top + "/real" },
        { f.top + "/link/", f.top + "/real/sub" },
        { f.top + "/link/.", f.top + "/real/sub" },
        { f.top + "/", f.top },
        { "/", "/" },
        { f.top + "/missing/new.qarnlib", f.top + "/missing/new.qarnlib" },
        { f.top + "/link/../missing/./deeper//new.qarnlib", f.top + "/real/missing/deeper/new.qarnlib" },
        { f.top + "/missing/../x.qarnlib", std::nullopt },
        { f.top + "/missing/", std::nullopt },
        { f.top + "/real/x.qarnlib/", std::nullopt },
        { f.top + "/real/x.qarnlib/.", std::nullopt },
        { f.top + "/real/x.qarnlib/y.qarnlib", std::nullopt },
        { "x.qarnlib", std::nullopt },
        { "", std::nullopt },
        { "~/x.qarnlib", std::nullopt },
    };
    for (const auto& c : cases)
    {
        const auto resolved = platform::resolveFileName(c.name.data(), c.name.size());
        ASSERT_EQ(resolved.has_value(), c.expected.has_value()) << c.name;
        if (resolved)
            EXPECT_EQ(resolved->getFullPathName().toStdString(), *c.expected) << c.name;
    }

    for (const auto& c : testsupport::malformedUtf8())
        for (const auto& name : { f.top + "/" + c.bytes + "/x.qarnlib", f.top + "/x" + c.bytes + ".qarnlib" })
            EXPECT_FALSE(platform::resolveFileName(name.data(), name.size()).has_value()) << c.what;
    const std::string withNul("/tmp/a\0b", 8);
    EXPECT_FALSE(platform::resolveFileName(withNul.data(), withNul.size()).has_value());
}

// A link on the way whose target is no well-formed UTF-8, or that loops,
// leaves the name unresolved rather than resolved elsewhere.
TEST(FileNameResolution, LinksOnTheWayThatCannotBeFollowedFaithfullyNameNothing)
{
    LinkedFolders f;
    ::symlink("loop-b", (f.top + "/loop-a").c_str());
    ::symlink("loop-a", (f.top + "/loop-b").c_str());
    EXPECT_FALSE(platform::resolveFileName(juce::String::fromUTF8((f.top + "/loop-a/x.qarnlib").c_str())));

    for (const auto& c : testsupport::malformedUtf8())
    {
        const auto link = f.top + "/bent";
        ::unlink(link.c_str());
        ASSERT_EQ(::symlink(("real/" + c.bytes + "/..").c_str(), link.c_str()), 0);
        EXPECT_FALSE(platform::resolveFileName(juce::String::fromUTF8((link + "/x.qarnlib").c_str()))) << c.what;
    }
}
} // namespace
