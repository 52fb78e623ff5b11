// The desktop's chooser program: which one runs, what it is asked, and what
// its answer is taken to name. Its answer is outside input: a name is taken
// exactly as given or the whole answer is refused.

#include <gtest/gtest.h>

#include "platform/DesktopChooserAnswer.h"
#include "platform/DesktopChooserProgram.h"
#include "platform/DesktopFileChooser.h"
#include "support/MalformedUtf8.h"
#include "support/ScopedEnvironment.h"
#include "support/StandInChooser.h"
#include "support/TemporaryFolder.h"

#include <climits>
#include <unistd.h>

namespace
{
using platform::DesktopChooserAnswer;
using platform::DesktopChooserProgram;
using platform::DesktopChooserRequest;
using Outcome = DesktopChooserAnswer::Outcome;

// Gives the outcome as a word, so that EXPECT_STREQ prints "chosen" or "refused" on failure rather
// than a bare enum value; "?" is reached only by a value outside the three cases.
const char* nameOf(Outcome outcome)
{
    switch (outcome)
    {
        case Outcome::chosen:
            return "chosen";
        case Outcome::cancelled:
            return "cancelled";
        case Outcome::refused:
            return "refused";
    }
    return "?";
}

// Each case feeds readDesktopChooserAnswer the program's raw output, whether the program
// succeeded, and the separator it was asked for; an empty separator means one name was asked for,
// and only the final newline is dropped, so "/home/u/a\n\n" yields "/home/u/a\n".
TEST(DesktopChooserAnswer, NamesAreTakenExactlyOrTheAnswerIsRefused)
{
    // Answers of exactly the cap (1 MiB) and of one byte more, both well-formed.
    const std::string atCap = "/" + std::string(1024 * 1024 - 2, 'a') + "\n";
    // Sizes traced: atCap is 1 + 1048574 + 1 = 1048576 bytes, exactly 1 MiB including the closing
    // newline; overCap is 1048577, one byte past it, and is otherwise just as well-formed.
    const std::string overCap = "/" + std::string(1024 * 1024 - 1, 'a') + "\n";
    // With "//" as separator, "/a/x///b/y\n" splits after "/a/x" into "/a/x" and "/b/y"; a ':' or
    // a newline inside a name never splits it, and one bad name refuses the whole answer, not just
    // that name.
    const struct
    {
        const char* what;
        std::string output;
        bool succeeded;
        std::string separator;
        Outcome expected;
        std::vector<std::string> names;
    } cases[] = {
        { "absolute name", "/home/u/a.qarnlib\n", true, "", Outcome::chosen, { "/home/u/a.qarnlib" } },
        { "name in UTF-8", "/home/u/caf\xc3\xa9\n", true, "", Outcome::chosen, { "/home/u/caf\xc3\xa9" } },
        { "one name holding a newline and a slash", "/home/u/a\n/etc/b\n", true, "", Outcome::chosen,
          { "/home/u/a\n/etc/b" } },
        { "one name ending with a newline", "/home/u/a\n\n", true, "", Outcome::chosen, { "/home/u/a\n" } },
        { "zenity's text for a name not in UTF-8", "(null)\n", true, "", Outcome::refused, {} },
        { "relative name", "a.qarnlib\n", true, "", Outcome::refused, {} },
        { "malformed UTF-8 (overlong '.')", "/home/u/ov\xc0\xae/a\n", true, "", Outcome::refused, {} },
        { "a NUL in the name", std::string("/home/u/a\0b\n", 12), true, "", Outcome::refused, {} },
        { "empty output after success", "", true, "", Outcome::refused, {} },
        { "only the newline", "\n", true, "", Outcome::refused, {} },
        { "cut short (no closing newline)", "/home/u/a.qarnlib", true, "", Outcome::refused, {} },
        { "a folder by its form", "/home/u/sub/\n", true, "", Outcome::refused, {} },
        { "the root folder", "/\n", true, "", Outcome::refused, {} },
        { "exactly the cap", atCap, true, "", Outcome::chosen, { atCap.substr(0, atCap.size() - 1) } },
        { "one byte over the cap", overCap, true, "", Outcome::refused, {} },
        { "cancel: failure without output", "", false, "", Outcome::cancelled, {} },
        { "failure with output", "/home/u/a\n", false, "", Outcome::refused, {} },
        { "several names", "/a/x///b/y\n", true, "//", Outcome::chosen, { "/a/x", "/b/y" } },
        { "one name among several asked for", "/a/x\n", true, "//", Outcome::chosen, { "/a/x" } },
        { "a name holding ':' stays whole", "/a/x:/b/y///c\n", true, "//", Outcome::chosen, { "/a/x:/b/y", "/c" } },
        { "a name holding newline and slash stays whole", "/a/x\n/b///c\n", true, "//", Outcome::chosen,
          { "/a/x\n/b", "/c" } },
        { "an empty name among several", "/a/x/////c\n", true, "//", Outcome::refused, {} },
        { "a folder name among several", "/a/x///c/\n", true, "//", Outcome::refused, {} },
        { "(null) among several", "/a/x//(null)\n", true, "//", Outcome::refused, {} },
        { "relative name among several", "/a/x//b\n", true, "//", Outcome::refused, {} },
    };
    // The outcome is compared first; names are only meaningful once it matches.
    for (const auto& c : cases)
    {
        const auto answer = platform::readDesktopChooserAnswer(c.output, c.succeeded, c.separator);
        EXPECT_STREQ(nameOf(answer.outcome), nameOf(c.expected)) << c.what;
        // Not printed after a wrong outcome: a name may be a megabyte long.
        if (answer.outcome == c.expected)
            EXPECT_EQ(answer.names, c.names) << c.what;
    }
    // Every malformed form in a name refuses it, alone or among several.
    for (const auto& malformed : testsupport::malformedUtf8())
    {
        // A malformed sequence as the last part of a lone name.
        EXPECT_EQ(platform::readDesktopChooserAnswer("/a/" + malformed.bytes + "\n", true, "").outcome,
                  Outcome::refused)
            << malformed.what;
        // The same sequence inside the second of two names: "/a///b/…" splits into "/a" and
        // "/b/…", so the refusal must come from checking every name, not only the first.
        EXPECT_EQ(platform::readDesktopChooserAnswer("/a///b/" + malformed.bytes + "\n", true, "//").outcome,
                  Outcome::refused)
            << malformed.what;
    }
}

// A folder of stand-in programs (empty files that may be run).
void makeProgram(const juce::File& folder, const char* name, bool executable = true)
{
    folder.createDirectory();
    folder.getChildFile(name).replaceWithText("#!/bin/sh\n", false, false, "\n");
    folder.getChildFile(name).setExecutePermission(executable);
}

// findDesktopChooserProgram takes a colon-separated search path and whether a KDE session is
// running, and returns the program and its full path, or nothing.
TEST(DesktopChooserProgram, KdialogInAKdeSessionOrWithoutZenityOtherwiseZenity)
{
    testsupport::TemporaryFolder folder;
    // Four folders: both programs, zenity alone, kdialog alone, and one where zenity may not be
    // run and "kdialog" is a folder; neither of those two may count as found.
    const auto both = folder.getFile("both"), onlyZenity = folder.getFile("zenity"),
               onlyKdialog = folder.getFile("kdialog"), notRunnable = folder.getFile("not-runnable");
    makeProgram(both, "zenity");
    makeProgram(both, "kdialog");
    makeProgram(onlyZenity, "zenity");
    makeProgram(onlyKdialog, "kdialog");
    makeProgram(notRunnable, "zenity", false);
    notRunnable.getChildFile("kdialog").createDirectory();
    const auto path = [](const juce::File& file) { return file.getFullPathName().toStdString(); };

    // An empty expected program means nothing is found. In a KDE session kdialog wins only if it
    // is present; zenity alone is still used. The trailing-slash case checks that the returned
    // path has a single slash before the name.
    const struct
    {
        const char* what;
        std::string searchPath;
        bool kde;
        std::optional<DesktopChooserProgram> expected;
        std::string expectedPath;
    } cases[] = {
        { "both, not KDE", path(both), false, DesktopChooserProgram::zenity, path(both) + "/zenity" },
        { "both, KDE", path(both), true, DesktopChooserProgram::kdialog, path(both) + "/kdialog" },
        { "zenity only, KDE", path(onlyZenity), true, DesktopChooserProgram::zenity, path(onlyZenity) + "/zenity" },
        { "kdialog only", path(onlyKdialog), false, DesktopChooserProgram::kdialog,
          path(onlyKdialog) + "/kdialog" },
        { "the first folder wins", path(onlyZenity) + ":" + path(both), false, DesktopChooserProgram::zenity,
          path(onlyZenity) + "/zenity" },
        { "in a later folder, trailing slash", "/nonexistent:" + path(onlyKdialog) + "/", false,
          DesktopChooserProgram::kdialog, path(onlyKdialog) + "/kdialog" },
        { "a file that may not be run, a folder", path(notRunnable), true, std::nullopt, "" },
        { "neither", "/nonexistent", false, std::nullopt, "" },
        { "empty path", "", false, std::nullopt, "" },
    };
    for (const auto& c : cases)
    {
        const auto found = platform::findDesktopChooserProgram(c.searchPath, c.kde);
        // ASSERT rather than EXPECT, so that a mismatch ends the test before found is dereferenced
        // below.
        ASSERT_EQ(found.has_value(), c.expected.has_value()) << c.what;
        if (found)
        {
            EXPECT_EQ(found->program, *c.expected) << c.what;
            EXPECT_EQ(found->path, c.expectedPath) << c.what;
        }
    }

    // A relative folder (here: the empty entry, the working folder) is not
    // searched: what runs must not depend on where the program was started.
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();
    // ":.:zenity" holds the entries "", "." and "zenity", all relative; with the working folder
    // set to one that holds zenity, searching any of them would find it.
    ASSERT_TRUE(both.setAsCurrentWorkingDirectory());
    EXPECT_FALSE(platform::findDesktopChooserProgram(":.:zenity", false).has_value());
    // Puts the working folder back, so later tests in this process do not run from the temporary
    // folder.
    workingFolder.setAsCurrentWorkingDirectory();
}

// desktopChooserArguments builds the full argument list, the program name first; separatorAskedFor
// returns the separator its output will then use, empty when one name is asked for.
TEST(DesktopChooserProgram, ArgumentsAskForWhatTheChooserIsFor)
{
    // warnAboutOverwriting follows saving, so only the save cases expect --confirm-overwrite.
    const auto request = [](bool saving, bool several, const char* pattern) {
        DesktopChooserRequest r;
        r.title = "Save Library";
        r.pattern = pattern;
        r.saving = saving;
        r.warnAboutOverwriting = saving;
        r.several = several;
        r.startFolder = "/home/u";
        r.parentWindow = 1234;
        return r;
    };
    using Arguments = std::vector<std::string>;
    // Patterns traced: "*.scl;*.kbm" becomes "*.scl *.kbm" for zenity's --file-filter and "(*.scl
    // *.kbm)" for kdialog; "*" adds no filter. The start folder gets a trailing slash for zenity's
    // --filename but stays bare for kdialog, whose --attach takes the window number as a separate
    // argument. Asked for several, kdialog still gets --getopenfilename and an empty separator.
    const struct
    {
        const char* what;
        DesktopChooserProgram program;
        DesktopChooserRequest request;
        Arguments expected;
        std::string separator;
    } cases[] = {
        { "zenity save", DesktopChooserProgram::zenity, request(true, false, "*.qarnlib"),
          { "zenity", "--file-selection", "--confirm-overwrite", "--title=Save Library", "--attach=1234", "--save",
            "--file-filter=*.qarnlib", "--filename=/home/u/" },
          "" },
        { "zenity open", DesktopChooserProgram::zenity, request(false, false, "*.scl;*.kbm"),
          { "zenity", "--file-selection", "--title=Save Library", "--attach=1234", "--file-filter=*.scl *.kbm",
            "--filename=/home/u/" },
          "" },
        { "zenity open several", DesktopChooserProgram::zenity, request(false, true, "*"),
          { "zenity", "--file-selection", "--title=Save Library", "--attach=1234", "--multiple", "--separator=//",
            "--filename=/home/u/" },
          "//" },
        { "kdialog save", DesktopChooserProgram::kdialog, request(true, false, "*.qarnlib"),
          { "kdialog", "--title=Save Library", "--attach", "1234", "--getsavefilename", "/home/u", "(*.qarnlib)" },
          "" },
        { "kdialog open several asks for one", DesktopChooserProgram::kdialog, request(false, true, "*.scl;*.kbm"),
          { "kdialog", "--title=Save Library", "--attach", "1234", "--getopenfilename", "/home/u", "(*.scl *.kbm)" },
          "" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(platform::desktopChooserArguments(c.program, c.request), c.expected) << c.what;
        EXPECT_EQ(platform::separatorAskedFor(c.program, c.request), c.separator) << c.what;
    }
}

// getcwd into a PATH_MAX buffer; an empty string if it fails, so the before and after values still
// compare equal.
std::string workingFolder()
{
    char name[PATH_MAX] {};
    return ::getcwd(name, sizeof name) != nullptr ? name : "";
}

// The program really runs, from this process's working folder, told where
// to start instead; this process's working folder and environment stay.
TEST(DesktopFileChooser, RunsTheProgramFoundAndReadsItsAnswer)
{
    testsupport::TemporaryFolder folder;
    testsupport::StandInChooser zenity(folder.getFolder(), "zenity");
    testsupport::ScopedEnvironment environment;
    zenity.putFirstOnPath(environment);
    environment.set("WINDOWID", nullptr);
    const auto home = folder.getFile("home");
    ASSERT_TRUE(home.createDirectory());
    environment.set("HOME", home.getFullPathName().toRawUTF8());
    // The chooser runs from this process's own working folder; this value is compared after every
    // case to show that running it does not change it.
    const auto before = workingFolder();

    const struct
    {
        const char* what;
        std::string output;
        bool several;
        Outcome expected;
        std::vector<std::string> names;
    } cases[] = {
        { "one name", "/x/a b.qarnlib\n", false, Outcome::chosen, { "/x/a b.qarnlib" } },
        { "several names", "/x/a///y/b\n", true, Outcome::chosen, { "/x/a", "/y/b" } },
        { "(null)", "(null)\n", false, Outcome::refused, {} },
        { "nothing", "", false, Outcome::refused, {} },
    };
    // "several" asks zenity for "//", so "/x/a///y/b" splits into two names. "(null)" and empty
    // output after success are refused, as in the parsing test.
    for (const auto& c : cases)
    {
        zenity.answerWith(c.output);
        DesktopChooserRequest request;
        request.title = "Open";
        request.several = c.several;
        const auto answer = platform::runDesktopFileChooser(request);
        ASSERT_TRUE(answer.has_value()) << c.what;
        EXPECT_STREQ(nameOf(answer->outcome), nameOf(c.expected)) << c.what;
        EXPECT_EQ(answer->names, c.names) << c.what;
        // The request names no start folder, so the chooser is started at HOME, with a trailing
        // slash as zenity's --filename wants.
        EXPECT_TRUE(zenity.getArguments().contains("--filename=" + home.getFullPathName() + "/")) << c.what;
        EXPECT_EQ(workingFolder(), before) << c.what;
        EXPECT_EQ(std::getenv("WINDOWID"), nullptr) << c.what;
    }
}

TEST(DesktopFileChooser, AFailureWithoutOutputIsACancelAndNoProgramIsNone)
{
    testsupport::TemporaryFolder folder;
    testsupport::StandInChooser cancelling(folder.getFolder(), "zenity", 1);
    testsupport::ScopedEnvironment environment;
    cancelling.putFirstOnPath(environment);
    // An empty request is enough. wasRun shows that the cancel came from running the program and
    // not from failing to find it.
    const auto cancelled = platform::runDesktopFileChooser({});
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_STREQ(nameOf(cancelled->outcome), "cancelled");
    EXPECT_TRUE(cancelling.wasRun());

    // Neither program: the caller shows a chooser of its own.
    environment.set("PATH", folder.getFile("empty").getFullPathName().toRawUTF8());
    // PATH now names a folder that was never created, so neither program is found and the result
    // is empty rather than an outcome.
    EXPECT_FALSE(platform::runDesktopFileChooser({}).has_value());
}

// kdialog separates several names only by newlines, which a name may hold:
// it is asked for one name, and that name is taken whole.
TEST(DesktopFileChooser, KdialogInAKdeSessionGivesOneNameTakenWhole)
{
    testsupport::TemporaryFolder folder;
    testsupport::StandInChooser zenity(folder.getFolder(), "zenity");
    testsupport::StandInChooser kdialog(folder.getFolder(), "kdialog");
    testsupport::ScopedEnvironment environment;
    kdialog.putFirstOnPath(environment);
    // With KDE_FULL_SESSION set and both programs present, kdialog is picked.
    environment.set("KDE_FULL_SESSION", "TRUE");
    // Two lines of output; because kdialog was asked for one name, everything before the final
    // newline is one name.
    kdialog.answerWith("/x/a\n/y/b\n");

    DesktopChooserRequest request;
    request.several = true;
    const auto answer = platform::runDesktopFileChooser(request);

    ASSERT_TRUE(answer.has_value());
    EXPECT_STREQ(nameOf(answer->outcome), "chosen");
    EXPECT_EQ(answer->names, std::vector<std::string> { "/x/a\n/y/b" });
    EXPECT_TRUE(kdialog.getArguments().contains("--getopenfilename"));
    EXPECT_FALSE(kdialog.getArguments().contains("--multiple"));
    // The choice happened before any run; zenity, though on the path, never ran.
    EXPECT_FALSE(zenity.wasRun());
}
// A process the chooser program started may keep its output open after the
// program has answered and ended: the answer is taken then, not when that
// process ends too.
TEST(DesktopFileChooser, TheAnswerIsTakenWhenTheProgramEndsThoughItsOutputStaysOpen)
{
    testsupport::TemporaryFolder folder;
    const auto bin = folder.getFile("bin");
    ASSERT_TRUE(bin.createDirectory());
    const auto gate = folder.getFile("gate");
    const auto ended = folder.getFile("ended");
    // The lingering process waits for the gate, 20 s at most, and says when it ends.
    const auto program = bin.getChildFile("zenity");
    // The script starts a background subshell that inherits its output. The subshell polls for the
    // gate file every 0.1 s, at most 200 times (20 s), then creates the "ended" file. The script
    // itself prints one name and exits 0 at once, leaving the output pipe held open by the
    // subshell.
    ASSERT_TRUE(program.replaceWithText("#!/bin/sh\n(i=0; while [ ! -e '" + gate.getFullPathName()
                                            + "' ] && [ $i -lt 200 ]; do /bin/sleep 0.1; i=$((i+1)); done; : > '"
                                            + ended.getFullPathName() + "') &\n"
                                            + "echo /x/a.qarnlib\nexit 0\n",
                                        false, false, "\n"));
    ASSERT_TRUE(program.setExecutePermission(true));
    testsupport::ScopedEnvironment environment;
    environment.set("PATH", bin.getFullPathName().toRawUTF8());
    // No KDE session, so zenity, the only program on PATH, is the one used.
    environment.set("KDE_FULL_SESSION", nullptr);

    const auto answer = platform::runDesktopFileChooser({});

    // Had the reader waited for end-of-output, it would have returned only after the subshell
    // ended and made the "ended" file.
    EXPECT_FALSE(ended.exists()) << "the answer waited for the process that kept the output open";
    ASSERT_TRUE(answer.has_value());
    EXPECT_STREQ(nameOf(answer->outcome), "chosen");
    EXPECT_EQ(answer->names, std::vector<std::string> { "/x/a.qarnlib" });
    // Opens the gate and waits up to 400 × 50 ms = 20 s for the subshell to end, so it does not
    // outlive the test or its temporary folder.
    gate.create();
    for (int look = 0; look < 400 && !ended.exists(); ++look)
        juce::Thread::sleep(50);
}
// A chooser's output is read up to the cap and no further: one that writes
// without end is ended and its answer refused, not read on for ever.
TEST(DesktopFileChooser, OutputPastTheCapIsRefusedAndTheProgramEnded)
{
    testsupport::TemporaryFolder folder;
    testsupport::StandInChooser zenity(folder.getFolder(), "zenity");
    testsupport::ScopedEnvironment environment;
    zenity.putFirstOnPath(environment);
    // This mark file is made only by the endless writer's script, and only if that script runs to
    // its end.
    const auto itself = folder.getFile("ended-by-itself");
    const std::string atCap = "/" + std::string(1024 * 1024 - 2, 'a') + "\n";
    const std::string overCap = "/" + std::string(1024 * 1024 - 1, 'a') + "\n";

    const struct
    {
        const char* what;
        juce::String program; // empty: prints answer and exits
        std::string answer;
        Outcome expected;
    } cases[] = {
        { "exactly the cap, then exits", {}, atCap, Outcome::chosen },
        { "one byte over the cap, then exits", {}, overCap, Outcome::refused },
        // Without end as far as the reader can tell: it stops by itself only
        // after 30 s, and then leaves a mark, so that a reader that does not
        // end it fails rather than hangs. Ended, it leaves none; were it
        // only left alone once its output closed, it would leave the mark at
        // once.
        { "writes without end",
          "/usr/bin/timeout 30 /usr/bin/yes /tmp/a\n: > '" + itself.getFullPathName() + "'\n", {},
          Outcome::refused },
    };
    for (const auto& c : cases)
    {
        if (c.program.isEmpty())
            zenity.answerWith(c.answer);
        else
            zenity.runInstead(c.program);
        // Cleared before each case, so a mark left by an earlier case cannot count against a later
        // one.
        itself.deleteFile();

        const auto answer = platform::runDesktopFileChooser({});

        ASSERT_TRUE(answer.has_value()) << c.what;
        EXPECT_STREQ(nameOf(answer->outcome), nameOf(c.expected)) << c.what;
        // Names are compared only when "chosen" was both expected and returned, so a megabyte-long
        // name is not printed after a wrong outcome; substr drops the closing newline.
        if (c.expected == Outcome::chosen && answer->outcome == c.expected)
            EXPECT_EQ(answer->names, std::vector<std::string> { c.answer.substr(0, c.answer.size() - 1) }) << c.what;
        EXPECT_FALSE(itself.exists()) << c.what << ": the program was not ended";
    }
}
} // namespace
