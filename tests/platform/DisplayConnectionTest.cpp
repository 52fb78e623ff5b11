/*
 * Checks the one-line messages that describeUnopenedDisplay and describeLostDisplay build from the
 * raw DISPLAY value and a program name. The value is quoted as given when it is readable UTF-8. A
 * byte that is not well-formed UTF-8, and each control character, comes out as one U+FFFD
 * replacement. Values longer than 100 characters are cut with "...". A null and an empty variable
 * each get a sentence of their own. The optional opening state chooses between "could not be
 * opened" and "did not answer within 5 seconds".
 */
#include <gtest/gtest.h>

#include "platform/DisplayConnection.h"

namespace
{
// The display's name comes from the environment, any bytes: the text names
// it readably, and nothing in it can act on the terminal that shows it.
TEST(DisplayConnection, TheTextNamesTheDisplayAsReadableCharactersOnly)
{
    // The UTF-8 bytes of U+FFFD, the replacement character, which stands for each byte or
    // character that is replaced.
    const std::string replacement = "\xef\xbf\xbd";
    const struct
    {
        const char* label;
        const char* variable;
        // Traced: ":1\n\x1b[2J" becomes ":1", two replacements (newline, escape), then "[2J".
        // "\xc2\x9b" is the two-byte form of the control U+009B and becomes one replacement. It is
        // written as a separate literal from "2J" so that the hex escape does not take in the '2'.
        std::string says;
    } cases[] = {
        { "not set", nullptr, "App: no display could be opened, as DISPLAY is not set." },
        { "empty", "", "App: no display could be opened, as DISPLAY is empty." },
        { "a display number", ":199", "App: the display \":199\" could not be opened." },
        { "a host and screen", "remote.example:10.0", "App: the display \"remote.example:10.0\" could not be opened." },
        { "well-formed non-ASCII", "h\xc3\xb4te:1", "App: the display \"h\xc3\xb4te:1\" could not be opened." },
        { "a broken byte", "\xff:1", "App: the display \"" + replacement + ":1\" could not be opened." },
        { "a newline and an escape", ":1\n\x1b[2J", "App: the display \":1" + replacement + replacement
                                                          + "[2J\" could not be opened." },
        { "the single-character escape U+009B", ":1\xc2\x9b" "2J", "App: the display \":1" + replacement
                                                                      + "2J\" could not be opened." },
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::describeUnopenedDisplay(c.variable, "App").toStdString(), c.says) << c.label;
}

// A server that took the connection and said nothing in time (frozen, or a
// stalled forwarding) is told apart from a name that leads nowhere, named
// the same readable way; without a name there is nothing to wait for.
TEST(DisplayConnection, ADisplayThatDidNotAnswerInTimeIsSaidSo)
{
    const std::string replacement = "\xef\xbf\xbd";
    const struct
    {
        const char* label;
        const char* variable;
        // The opening state decides the wording; notOpened reads the same as the two-argument
        // call, and with no variable there is no server to have been silent.
        platform::DisplayOpening opening;
        std::string says;
    } cases[] = {
        { "silent", ":199", platform::DisplayOpening::silent, "App: the display \":199\" did not answer within 5 seconds." },
        { "silent, a newline and an escape in the name", ":1\n\x1b[2J", platform::DisplayOpening::silent,
          "App: the display \":1" + replacement + replacement + "[2J\" did not answer within 5 seconds." },
        { "not there", ":199", platform::DisplayOpening::notOpened, "App: the display \":199\" could not be opened." },
        { "not set", nullptr, platform::DisplayOpening::notOpened,
          "App: no display could be opened, as DISPLAY is not set." },
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::describeUnopenedDisplay(c.variable, "App", c.opening).toStdString(), c.says) << c.label;
}

TEST(DisplayConnection, ALostDisplayIsNamedTheSameReadableWay)
{
    const std::string replacement = "\xef\xbf\xbd";
    const struct
    {
        const char* variable;
        std::string says;
    } cases[] = {
        { ":7", "App: the connection to the display \":7\" was lost." },
        { "\xff:7\n\x1b[2J", "App: the connection to the display \"" + replacement + ":7" + replacement + replacement
                                 + "[2J\" was lost." },
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::describeLostDisplay(c.variable, "App").toStdString(), c.says);

    // 5000 'x's keep only the first 100, followed by "...".
    const std::string longName(5000, 'x');
    EXPECT_EQ(platform::describeLostDisplay(longName.c_str(), "App").toStdString(),
              "App: the connection to the display \"" + std::string(100, 'x') + "...\" was lost.");
}

TEST(DisplayConnection, AVeryLongNameIsCut)
{
    // Same 100-character cut for the unopened message, so a huge variable cannot flood the
    // terminal.
    const std::string name(5000, 'x');
    const auto text = platform::describeUnopenedDisplay(name.c_str(), "App").toStdString();
    EXPECT_EQ(text, "App: the display \"" + std::string(100, 'x') + "...\" could not be opened.");
}
} // namespace
