#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "platform/UserFolders.h"
#include "support/MalformedUtf8.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

namespace
{
// The preferences folder comes from the environment, which is outside
// input: a value that is not an absolute path in well-formed UTF-8 is passed
// over, never turned into another folder.
TEST(UserFolders, ThePreferencesFolderComesFromTheFirstUsableVariable)
{
    const struct
    {
        const char* configHome;
        const char* home;
        const char* expected;
    } cases[] = {
        { "/x/config", "/x/home", "/x/config" },
        { nullptr, "/x/home", "/x/home/.config" },
        { "relative/config", "/x/home", "/x/home/.config" },
        { "/x/caf\xe9", "/x/home", "/x/home/.config" },
        { "/x/\xf4", "/x/h\xc3\xa9", "/x/h\xc3\xa9/.config" },
    };
    for (const auto& c : cases)
    {
        testsupport::ScopedEnvironment environment;
        environment.set("XDG_CONFIG_HOME", c.configHome);
        environment.set("HOME", c.home);
        EXPECT_EQ(platform::getUserPreferencesFolder().getFullPathName(),
                  juce::String(juce::CharPointer_UTF8(c.expected)))
            << c.expected;
    }
}
} // namespace

namespace
{
// A folder named with any malformed UTF-8 is not used: read leniently,
// "x/<overlong ..>/cfg" would put the preferences, the lock and the presets
// in "cfg" outside the folder named.
TEST(UserFolders, AFolderNamedWithMalformedUtf8IsNotUsed)
{
    testsupport::TemporaryFolder folder;
    const auto top = folder.getFolder().getFullPathName().toStdString();
    for (const auto& c : testsupport::malformedUtf8())
    {
        const auto bent = top + "/x/" + c.bytes + c.bytes + "/cfg";
        testsupport::ScopedEnvironment environment;
        environment.set("XDG_CONFIG_HOME", bent.c_str());
        environment.set("HOME", (top + "/home").c_str());
        EXPECT_EQ(platform::getUserPreferencesFolder().getFullPathName().toStdString(), top + "/home/.config")
            << c.what;

        environment.set("XDG_CONFIG_HOME", nullptr);
        environment.set("HOME", bent.c_str());
        const auto fromAccount = platform::getUserPreferencesFolder().getFullPathName().toStdString();
        EXPECT_EQ(fromAccount.find(top), std::string::npos) << c.what << ": " << fromAccount;
    }
}

// The folder is the one the system finds: ".." after a linked folder climbs
// out of the folder the link leads to, not out of the link's own folder.
TEST(UserFolders, ThePreferencesFolderIsResolvedAsTheSystemResolvesIt)
{
    testsupport::TemporaryFolder folder;
    const auto top = folder.getFolder().getFullPathName().toStdString();
    ASSERT_TRUE(folder.getFile("real/sub").createDirectory());
    ASSERT_EQ(::symlink((top + "/real/sub").c_str(), (top + "/link").c_str()), 0);

    testsupport::ScopedEnvironment environment;
    environment.set("XDG_CONFIG_HOME", (top + "/link/../cfg").c_str());
    EXPECT_EQ(platform::getUserPreferencesFolder().getFullPathName().toStdString(), top + "/real/cfg");
    environment.set("XDG_CONFIG_HOME", nullptr);
    environment.set("HOME", (top + "/link/..").c_str());
    EXPECT_EQ(platform::getUserPreferencesFolder().getFullPathName().toStdString(), top + "/real/.config");
}
} // namespace
