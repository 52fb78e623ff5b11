#include <gtest/gtest.h>

#include "platform/UserFolders.h"
#include "support/ScopedEnvironment.h"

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
