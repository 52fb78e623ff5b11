// The built application launched as a user launches it from a shell, with
// file names of any bytes: as the first instance, and handed over to a
// running one, with the window titles showing which file was opened and the
// exit status saying whether the named file was taken.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <poll.h>
#include <sstream>
#include <sys/file.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include <X11/Xlib.h>

#include "data/LibraryData.h"
#include "file/LibraryFileWriter.h"
#include "file/ProgramFileWriter.h"
#include "platform/SingleInstanceChannel.h"
#include "preferences/PreferencesData.h"
#include "support/ForeignUserListener.h"
#include "support/LaunchedApplication.h"
#include "support/ScopedEnvironment.h"
#include "support/SecondDisplay.h"
#include "support/SilentDisplay.h"
#include "support/TemporaryFolder.h"
#include "ui/CDWXResource.h"

namespace
{
using testsupport::LaunchedApplication;

constexpr int startTimeoutMs = 20000;
// Another user, for the tests that run as root.
constexpr uid_t nobody = 65534;

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The bytes of a valid file of the kind its name's extension gives: a
// program or a library.
std::string validFileBytes(const std::string& name)
{
    static const auto bytesOf = [](file::FileWriter&& writer) {
        testsupport::TemporaryFolder scratch;
        const auto file = scratch.getFile("written");
        juce::MemoryBlock data;
        if (writer.write(file) != file::WriteError::noError || !file.loadFileAsData(data))
            return std::string();
        return std::string(static_cast<const char*>(data.getData()), data.getSize());
    };
    static const x58316_data::ProgramData program;
    static const x58316_data::LibraryData library;
    static const std::string programBytes = bytesOf(x58316_file::ProgramFileWriter(program));
    static const std::string libraryBytes = bytesOf(x58316_file::LibraryFileWriter(library));
    return endsWith(name, ".qarnprog") ? programBytes : libraryBytes;
}

std::string titleFor(const std::string& fileName)
{
    return " - " + fileName;
}

std::string untitled()
{
    return titleFor(CDWXResource::getString("CommonUntitledFileName").toStdString());
}

std::string errorTitle()
{
    return CDWXResource::getString("CommonErrorDialogTitle").toStdString();
}

std::string shown(const std::vector<std::string>& texts)
{
    return testing::PrintToString(texts);
}

// A home, a settings folder with a start that opens no port and receives
// nothing (so that no dialog of the start's own comes), and a private
// runtime folder for the application; files are made by their bytes and
// removed by them, as the framework cannot name every one of them.
class LaunchFixture
{
public:
    LaunchFixture()
    {
        const auto root = folder.getFolder().getFullPathName().toStdString();
        home = root + "/home";
        configuration = home + "/.config";
        runtime = root + "/runtime";
        files = root + "/files";
        for (const auto& path : { home, configuration, runtime, files })
            ::mkdir(path.c_str(), 0700);
        const auto settings = juce::File(configuration).getChildFile(x58316_preferences::PreferencesData::folderName);
        settings.createDirectory();
        settings.getChildFile(x58316_preferences::PreferencesData::fileName)
            .replaceWithText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PreferencesData>\n"
                             "  <MidiPortAutoScan Value=\"false\"/>\n  <AutoReceive Value=\"false\"/>\n"
                             "</PreferencesData>\n");
    }

    ~LaunchFixture()
    {
        for (auto made = created.rbegin(); made != created.rend(); ++made)
            if (::unlink(made->c_str()) != 0)
                ::rmdir(made->c_str());
        // The socket of an instance that was killed, which the framework
        // does not list.
        if (auto* entries = ::opendir(runtime.c_str()))
        {
            while (const auto* entry = ::readdir(entries))
                ::unlink((runtime + "/" + entry->d_name).c_str());
            ::closedir(entries);
        }
    }

    std::map<std::string, const char*> environment(bool privateRuntime = true) const
    {
        return { { "HOME", home.c_str() },
                 { "XDG_CONFIG_HOME", configuration.c_str() },
                 { "XDG_RUNTIME_DIR", privateRuntime ? runtime.c_str() : nullptr },
                 { "SZO_SIMULATED_INSTRUMENT", nullptr },
                 { "SZO_TEST_HOME", nullptr } };
    }

    // The application's settings folder for this environment, as it finds it.
    juce::File settingsFolder() const
    {
        testsupport::ScopedEnvironment scoped;
        for (const auto& [name, value] : environment())
            scoped.set(name, value);
        return x58316_preferences::PreferencesData::getPreferencesFolder();
    }

    void makeFolder(const std::string& name)
    {
        const auto path = files + "/" + name;
        ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << shown({ path });
        created.push_back(path);
    }

    void makeFile(const std::string& name, bool valid)
    {
        const auto path = files + "/" + name;
        const auto bytes = valid ? validFileBytes(name) : std::string(300, '\x5a');
        ASSERT_FALSE(bytes.empty());
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0) << shown({ path });
        created.push_back(path);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }

    std::unique_ptr<LaunchedApplication> launch(const std::vector<std::string>& arguments,
                                                const std::string& inFolder = {}, bool privateRuntime = true)
    {
        auto application = std::make_unique<LaunchedApplication>(
            arguments, inFolder.empty() ? files : files + "/" + inFolder, environment(privateRuntime));
        EXPECT_TRUE(application->hasStarted());
        return application;
    }

    // A launch whose DISPLAY is display (null: not set), as from a shell
    // that has no display server to show windows on.
    std::unique_ptr<LaunchedApplication> launchWithDisplay(const std::vector<std::string>& arguments,
                                                           const char* display)
    {
        auto variables = environment();
        variables["DISPLAY"] = display;
        auto application = std::make_unique<LaunchedApplication>(arguments, files, variables);
        EXPECT_TRUE(application->hasStarted());
        return application;
    }

    // Waits until the application's windows have the titles asked for; false
    // when they never do (or it ended).
    static bool waitForWindows(LaunchedApplication& application,
                               const std::function<bool(const std::vector<std::string>&)>& areAsAsked,
                               int timeoutMs = startTimeoutMs)
    {
        for (int waited = 0; waited < timeoutMs && application.isRunning(); waited += 50)
        {
            if (areAsAsked(testsupport::windowTitlesOf(application.getProcessId())))
                return true;
            juce::Thread::sleep(50);
        }
        return false;
    }

    static bool showsOnly(const std::vector<std::string>& titles, const std::string& mainTitleEnd)
    {
        return titles.size() == 1 && endsWith(titles[0], mainTitleEnd);
    }

    static bool showsReadErrorOverUntitled(const std::vector<std::string>& titles)
    {
        return titles.size() == 2
               && ((titles[0] == errorTitle() && endsWith(titles[1], untitled()))
                   || (titles[1] == errorTitle() && endsWith(titles[0], untitled())));
    }

    // A running instance with no file open, ready for later launches.
    std::unique_ptr<LaunchedApplication> startRunningInstance(bool privateRuntime = true)
    {
        auto running = launch({}, {}, privateRuntime);
        EXPECT_TRUE(waitForWindows(*running, [](const auto& titles) { return showsOnly(titles, untitled()); }))
            << running->getOutput();
        return running;
    }

    testsupport::TemporaryFolder folder;
    std::string home, configuration, runtime, files;
    std::vector<std::string> created;
};

struct NameCase
{
    const char* label;
    std::vector<std::string> validFiles, damagedFiles, folders;
    std::vector<std::string> arguments;
    std::string workingFolder; // within the files' folder
    enum
    {
        opens,     // the library opened is the one called opened
        readError, // the damaged file is read and its error shown
        refused    // the launch says why and exits with 1; nothing is opened
    } outcome;
    std::string opened;
};

// Each case has the file that must be opened and, beside it, the file a name
// that lost characters on the way would open instead.
const NameCase nameCases[] = {
    { "QuoteWithoutBlank", { "quotenospace.qarnlib" }, { "quote\"nospace.qarnlib" }, {}, { "quote\"nospace.qarnlib" }, "",
      NameCase::readError, "" },
    { "QuoteInAProgramName", { "quotenospace.qarnprog" }, { "quote\"nospace.qarnprog" }, {}, { "quote\"nospace.qarnprog" },
      "", NameCase::readError, "" },
    { "QuotesAndBlanks", { "say \"hi\".qarnlib", "say hi.qarnlib" }, {}, {}, { "say \"hi\".qarnlib" }, "", NameCase::opens,
      "say \"hi\".qarnlib" },
    { "QuotesAtBothEnds", { "\"both\".qarnlib", "both.qarnlib" }, {}, {}, { "\"both\".qarnlib" }, "", NameCase::opens,
      "\"both\".qarnlib" },
    { "Backslash", { "back\\slash.qarnlib", "backslash.qarnlib" }, {}, {}, { "back\\slash.qarnlib" }, "", NameCase::opens,
      "back\\slash.qarnlib" },
    { "Blanks", { " two  blanks .qarnlib", "two blanks.qarnlib" }, {}, {}, { " two  blanks .qarnlib" }, "", NameCase::opens,
      " two  blanks .qarnlib" },
    { "Tab", { "tab\there.qarnlib", "tabhere.qarnlib" }, {}, {}, { "tab\there.qarnlib" }, "", NameCase::opens,
      "tab\there.qarnlib" },
    { "Newline", { "new\nline.qarnlib", "newline.qarnlib" }, {}, {}, { "new\nline.qarnlib" }, "", NameCase::opens,
      "new\nline.qarnlib" },
    { "LeadingDashAsAPath", { "-dash.qarnlib" }, {}, {}, { "./-dash.qarnlib" }, "", NameCase::opens, "-dash.qarnlib" },
    { "LeadingDashIsAnOption", { "-dash.qarnlib", "after.qarnlib" }, {}, {}, { "-dash.qarnlib", "after.qarnlib" }, "",
      NameCase::opens, "after.qarnlib" },
    { "OptionValueWithABlank", { "z.qarnlib", "w.qarnlib" }, {}, {}, { "-NSa b", "z.qarnlib", "w.qarnlib" }, "",
      NameCase::opens, "w.qarnlib" },
    { "InvalidUtf8InAName", { "bad\xff.qarnlib", "bad\xef\xbf\xbd.qarnlib" }, {}, {}, { "bad\xff.qarnlib" }, "",
      NameCase::refused, "" },
    { "InvalidUtf8InTheWorkingFolder", { "dir\xfe/lib.qarnlib", "dir\xef\xbf\xbd/lib.qarnlib" }, {},
      { "dir\xfe", "dir\xef\xbf\xbd" }, { "lib.qarnlib" }, "dir\xfe", NameCase::refused, "" },
    { "InvalidUtf8InASkippedValue", { "ok.qarnlib" }, {}, {}, { "-NSx", "v\xff.qarnlib", "ok.qarnlib" }, "",
      NameCase::opens, "ok.qarnlib" },
};

enum class Instance
{
    first,
    handedOver
};

void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.label;
}

void PrintTo(Instance instance, std::ostream* out)
{
    *out << (instance == Instance::first ? "first instance" : "handed over");
}

class LaunchWithName : public testing::TestWithParam<std::tuple<NameCase, Instance>>, protected LaunchFixture
{
protected:
    void makeFiles(const NameCase& c)
    {
        for (const auto& name : c.folders)
            makeFolder(name);
        for (const auto& name : c.validFiles)
            makeFile(name, true);
        for (const auto& name : c.damagedFiles)
            makeFile(name, false);
    }
};

std::string nameOf(const testing::TestParamInfo<LaunchWithName::ParamType>& info)
{
    return std::string(std::get<0>(info.param).label)
           + (std::get<1>(info.param) == Instance::first ? "AsTheFirstInstance" : "HandedOver");
}

TEST_P(LaunchWithName, OpensExactlyTheNamedFileAndSaysWhenItCannot)
{
    const auto& [c, instance] = GetParam();
    makeFiles(c);
    if (HasFatalFailure())
        return;

    std::unique_ptr<LaunchedApplication> running;
    if (instance == Instance::handedOver)
    {
        running = startRunningInstance();
        ASSERT_TRUE(running->isRunning());
    }
    auto launched = launch(c.arguments, c.workingFolder);
    auto& opener = instance == Instance::first ? *launched : *running;

    if (instance == Instance::handedOver || c.outcome == NameCase::refused)
    {
        const auto status = launched->waitForExit(15000);
        ASSERT_TRUE(status.has_value()) << "the launch did not end by itself";
        EXPECT_EQ(*status, c.outcome == NameCase::refused ? 1 : 0) << launched->getOutput();
    }

    switch (c.outcome)
    {
        case NameCase::opens:
            EXPECT_TRUE(waitForWindows(opener, [&](const auto& titles) { return showsOnly(titles, titleFor(c.opened)); }))
                << shown(testsupport::windowTitlesOf(opener.getProcessId())) << opener.getOutput();
            break;
        case NameCase::readError:
            EXPECT_TRUE(waitForWindows(opener, showsReadErrorOverUntitled))
                << shown(testsupport::windowTitlesOf(opener.getProcessId())) << opener.getOutput();
            break;
        case NameCase::refused:
            EXPECT_NE(launched->getOutput().find("is not valid UTF-8"), std::string::npos) << launched->getOutput();
            if (running != nullptr)
            {
                // Nothing is on its way: the launch ended without a word to the running instance.
                juce::Thread::sleep(300);
                EXPECT_TRUE(showsOnly(testsupport::windowTitlesOf(running->getProcessId()), untitled()))
                    << shown(testsupport::windowTitlesOf(running->getProcessId()));
            }
            break;
    }
    if (running != nullptr)
        EXPECT_TRUE(running->isRunning()) << running->getOutput();
}

INSTANTIATE_TEST_SUITE_P(Names, LaunchWithName,
                         testing::Combine(testing::ValuesIn(nameCases),
                                          testing::Values(Instance::first, Instance::handedOver)),
                         nameOf);

// Names that name no file the system can open: the named file is missing, or
// the name can be followed only as text, where it reaches a decoy library.
// Each shows the open error over the untitled document (a missing file shows
// it today), never opens the decoy, and a later launch exits as it does for
// a missing file: with 0, as the running instance took the command line and
// told the user itself.
struct UnfollowableCase
{
    const char* label;
    std::string argument;
    bool needsAnotherUser = false;
};

const UnfollowableCase unfollowableCases[] = {
    { "MissingFile", "m/absent.qarnlib" },
    // Text-level ".." reaches m/x.qarnlib; the system cannot pass "nothere".
    { "DotDotAfterAMissingFolder", "m/nothere/../x.qarnlib" },
    { "DotDotAfterAMissingFolderToAProgram", "m/nothere/../x.qarnprog" },
    // Anybody may put a link in a sticky folder everybody writes to: one of
    // another user's there is not followed to the library it leads to.
    { "AnotherUsersLinkInASharedFolder", "shared/link/x.qarnlib", true },
};

void PrintTo(const UnfollowableCase& c, std::ostream* out)
{
    *out << c.label;
}

class LaunchWithUnfollowableName : public testing::TestWithParam<std::tuple<UnfollowableCase, Instance>>,
                                   protected LaunchFixture
{
protected:
    // The decoys: valid files wherever the names lead as text or through the link.
    void makeDecoys()
    {
        makeFolder("m");
        makeFile("m/x.qarnlib", true);
        makeFile("m/x.qarnprog", true);
        makeFolder("real");
        makeFile("real/x.qarnlib", true);
        makeFolder("shared");
        const auto shared = files + "/shared";
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        const auto link = shared + "/link";
        ASSERT_EQ(::symlink("../real", link.c_str()), 0);
        created.push_back(link);
    }

    // The link becomes another user's (nobody's).
    static bool giveLinkToAnotherUser(const std::string& link)
    {
        return ::getuid() == 0 && ::lchown(link.c_str(), 65534, 65534) == 0;
    }
};

std::string unfollowableNameOf(const testing::TestParamInfo<LaunchWithUnfollowableName::ParamType>& info)
{
    return std::string(std::get<0>(info.param).label)
           + (std::get<1>(info.param) == Instance::first ? "AsTheFirstInstance" : "HandedOver");
}

TEST_P(LaunchWithUnfollowableName, ShowsTheOpenErrorOfAMissingFileAndOpensNothing)
{
    const auto& [c, instance] = GetParam();
    makeDecoys();
    if (HasFatalFailure())
        return;
    if (c.needsAnotherUser && !giveLinkToAnotherUser(files + "/shared/link"))
        GTEST_SKIP() << "needs root to give the link to another user";

    std::unique_ptr<LaunchedApplication> running;
    if (instance == Instance::handedOver)
    {
        running = startRunningInstance();
        ASSERT_TRUE(running->isRunning());
    }
    auto launched = launch({ c.argument });
    auto& opener = instance == Instance::first ? *launched : *running;
    if (instance == Instance::handedOver)
    {
        const auto status = launched->waitForExit(15000);
        ASSERT_TRUE(status.has_value()) << "the launch did not end by itself";
        EXPECT_EQ(*status, 0) << launched->getOutput();
    }

    // Untitled under the alert: the decoy was not read into the document.
    EXPECT_TRUE(waitForWindows(opener, showsReadErrorOverUntitled))
        << shown(testsupport::windowTitlesOf(opener.getProcessId())) << opener.getOutput();
    if (running != nullptr)
        EXPECT_TRUE(running->isRunning()) << running->getOutput();
}

INSTANTIATE_TEST_SUITE_P(Names, LaunchWithUnfollowableName,
                         testing::Combine(testing::ValuesIn(unfollowableCases),
                                          testing::Values(Instance::first, Instance::handedOver)),
                         unfollowableNameOf);

// A listener at the running instance's address that accepts and reads but
// never answers, as a hung or foreign process would; it counts what reached it.
class SilentListener
{
public:
    explicit SilentListener(const platform::SingleInstanceAddress& address)
    {
        if (!address.filePath.empty())
            ::unlink(address.filePath.c_str());
        socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        listening = ::bind(socket, reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0
                    && ::listen(socket, 4) == 0;
        if (listening)
            thread = std::thread([this] { run(); });
        filePath = address.filePath;
    }

    ~SilentListener()
    {
        stopListening();
        closeConnections();
    }

    // The address takes no more connections; those made stay open.
    void stopListening()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
        if (socket >= 0)
            ::close(socket);
        socket = -1;
        if (!filePath.empty())
            ::unlink(filePath.c_str());
    }

    // Once stopListening has run.
    void closeConnections()
    {
        for (const auto* open : { &connections, &sentWhole })
            for (const int fd : *open)
                ::close(fd);
        connections.clear();
        sentWhole.clear();
    }

    bool listening = false;
    std::atomic<int> accepted { 0 };
    std::atomic<long> bytesRead { 0 };
    std::atomic<int> wholeMessages { 0 }; // connections whose sender has ended what it sends

private:
    void run()
    {
        while (!stop)
        {
            std::vector<pollfd> waits { { socket, POLLIN, 0 } };
            for (const int fd : connections)
                waits.push_back({ fd, POLLIN, 0 });
            if (::poll(waits.data(), waits.size(), 20) <= 0)
                continue;
            if ((waits[0].revents & POLLIN) != 0)
            {
                connections.push_back(::accept4(socket, nullptr, nullptr, SOCK_CLOEXEC));
                ++accepted;
            }
            char buffer[4096];
            for (size_t i = waits.size(); i-- > 1;)
            {
                if ((waits[i].revents & (POLLIN | POLLHUP)) == 0)
                    continue;
                const auto count = ::recv(waits[i].fd, buffer, sizeof(buffer), MSG_DONTWAIT);
                if (count > 0)
                    bytesRead += count;
                if (count == 0)
                {
                    sentWhole.push_back(waits[i].fd);
                    connections.erase(connections.begin() + static_cast<long>(i - 1));
                    ++wholeMessages;
                }
            }
        }
    }

    int socket = -1;
    std::string filePath;
    std::vector<int> connections;
    std::vector<int> sentWhole; // still open on this side
    std::atomic<bool> stop { false };
    std::thread thread;
};

class LaunchExitStatus : public testing::Test, protected LaunchFixture
{
protected:
    // Holds the settings folder's lock, as a running instance does, and
    // listens silently at its address.
    std::unique_ptr<SilentListener> holdTheInstanceWithASilentListener()
    {
        lock = std::make_unique<platform::SingleInstanceChannel>(settingsFolder());
        EXPECT_TRUE(lock->isRunningInstance());
        testsupport::ScopedEnvironment scoped;
        scoped.set("XDG_RUNTIME_DIR", runtime.c_str());
        auto listener = std::make_unique<SilentListener>(platform::singleInstanceAddressFor(settingsFolder()));
        EXPECT_TRUE(listener->listening);
        return listener;
    }

    // The launch must end by itself with status 1 and say why: an exit with
    // 0 would tell a script the file was opened.
    static void expectFailedLaunch(LaunchedApplication& launched, const char* message, int timeoutMs = 15000)
    {
        const auto status = launched.waitForExit(timeoutMs);
        ASSERT_TRUE(status.has_value()) << "the launch did not end by itself";
        EXPECT_EQ(*status, 1) << launched.getOutput();
        EXPECT_NE(launched.getOutput().find(message), std::string::npos) << launched.getOutput();
    }

    std::unique_ptr<platform::SingleInstanceChannel> lock;
};

TEST_F(LaunchExitStatus, ARunningInstanceShowingADialogRefusesTheCommandLine)
{
    makeFile("damaged.qarnlib", false);
    makeFile("valid.qarnlib", true);
    auto running = launch({ "damaged.qarnlib" });
    ASSERT_TRUE(waitForWindows(*running, showsReadErrorOverUntitled)) << running->getOutput();

    auto launched = launch({ "valid.qarnlib" });
    expectFailedLaunch(*launched, "is showing a dialog");
    EXPECT_TRUE(showsReadErrorOverUntitled(testsupport::windowTitlesOf(running->getProcessId())))
        << "the file was opened after all";
}

// A stuck instance: it takes the connection and the command line, and never
// says a word. The launch gives up once its bound for an instance to take
// in a command line is up.
TEST_F(LaunchExitStatus, AListenerThatNeverAnswersFailsTheLaunch)
{
    makeFile("valid.qarnlib", true);
    const auto listener = holdTheInstanceWithASilentListener();

    auto launched = launch({ "valid.qarnlib" });
    expectFailedLaunch(*launched, "did not answer", platform::SingleInstanceChannel::startTimeoutMs + 30000);
    EXPECT_EQ(listener->accepted, 1);
    EXPECT_GT(listener->bytesRead, 0) << "the command line was sent";
}

TEST_F(LaunchExitStatus, ACommandLineOverTheLimitsIsNotSent)
{
    const auto listener = holdTheInstanceWithASilentListener();
    const std::vector<std::string> tooLong[] = {
        { std::string(70000, 'n') + ".qarnlib" },                                      // more bytes
        std::vector<std::string>(platform::SingleInstanceChannel::maxArguments + 1, "-v"), // more arguments
    };
    for (const auto& arguments : tooLong)
    {
        auto launched = launch(arguments);
        expectFailedLaunch(*launched, "too long");
    }
    EXPECT_EQ(listener->accepted, 0) << "a command line over the limits went out";
}

// The instance quits after the launch's command line has reached it, without
// a word: its socket goes, then its lock, then the connection closes, as for
// a connection that reached it in its last moment. The launch says that it
// is quitting, not that it did not answer.
TEST_F(LaunchExitStatus, AnInstanceThatQuitsWithoutAWordIsReportedAsQuitting)
{
    makeFile("valid.qarnlib", true);
    const auto listener = holdTheInstanceWithASilentListener();

    auto launched = launch({ "valid.qarnlib" });
    for (int waited = 0; waited < 15000 && listener->wholeMessages == 0; waited += 10)
        juce::Thread::sleep(10);
    ASSERT_EQ(listener->wholeMessages, 1) << "the whole command line never came";
    listener->stopListening();
    lock.reset();
    listener->closeConnections();

    expectFailedLaunch(*launched, "is quitting");
}

// Without a private runtime folder, the instance listens in a folder of the
// settings folder's own. Where that cannot be used (another user made it
// first, in a settings folder others may write to), the name is in the
// abstract namespace, which any user can take: another user's process that
// took it gets nothing, and the launch fails. Another user exists for the
// test only when it runs as root.
TEST_F(LaunchExitStatus, AnotherUsersListenerGetsNothingAndTheLaunchFails)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to start a listener as another user (nobody)";

    const auto othersFolder = settingsFolder().getChildFile(platform::privateFolderName).getFullPathName();
    ASSERT_EQ(::mkdir(othersFolder.toRawUTF8(), 0700), 0);
    ASSERT_EQ(::chown(othersFolder.toRawUTF8(), nobody, nobody), 0);
    lock = std::make_unique<platform::SingleInstanceChannel>(settingsFolder());
    ASSERT_TRUE(lock->isRunningInstance());
    makeFile("valid.qarnlib", true);

    testsupport::ForeignUserListener squatter(platform::abstractSingleInstanceAddressFor(settingsFolder()), 15000);
    ASSERT_TRUE(squatter.isListening());

    auto launched = launch({ "valid.qarnlib" }, {}, false);
    expectFailedLaunch(*launched, "Another user's process");

    EXPECT_EQ(squatter.bytesReceived(), 0) << "bytes reached the other user";
}

// Without a private runtime folder, another user who took the name an
// instance listened at before (anybody can read it in /proc/net/unix) cuts no
// later launch off: its file is handed over and opened, and nothing reaches
// that user.
TEST_F(LaunchExitStatus, AnotherUserWhoTookTheAbstractNameCutsNoLaterLaunchOff)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to start a listener as another user (nobody)";

    const auto abstractName = platform::abstractSingleInstanceAddressFor(settingsFolder());
    testsupport::ForeignUserListener squatter(abstractName, 60000);
    ASSERT_TRUE(squatter.isListening());
    makeFile("first.qarnlib", true);
    makeFile("second.qarnlib", true);

    auto running = launch({ "first.qarnlib" }, {}, false);
    ASSERT_TRUE(waitForWindows(*running, [](const auto& titles) { return showsOnly(titles, titleFor("first.qarnlib")); }))
        << running->getOutput();
    auto launched = launch({ "second.qarnlib" }, {}, false);
    const auto status = launched->waitForExit(15000);
    ASSERT_TRUE(status.has_value()) << "the launch did not end by itself";
    EXPECT_EQ(*status, 0) << launched->getOutput();
    EXPECT_TRUE(waitForWindows(*running, [](const auto& titles) { return showsOnly(titles, titleFor("second.qarnlib")); }))
        << shown(testsupport::windowTitlesOf(running->getProcessId())) << running->getOutput();
    EXPECT_EQ(running->getOutput().find("cannot listen"), std::string::npos) << running->getOutput();

    // The other user's process counts what the first connection to it
    // brings: one that brings nothing ends its count.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::connect(fd, reinterpret_cast<const sockaddr*>(&abstractName.address), abstractName.length);
    ::close(fd);
    EXPECT_EQ(squatter.bytesReceived(), 0) << "bytes reached the other user";
}

// Whether process holds a lock on the file at path, as the system's table of
// locks says: a look there takes no lock itself, which could keep a starting
// instance from taking its own.
bool holdsLock(pid_t process, const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    std::ifstream locks("/proc/locks");
    std::string line;
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; a waiter's line
    // has "->" before its kind. The instance's lock is exclusive (WRITE); a
    // start only looks at it with a shared one (READ) for a moment.
    while (std::getline(locks, line))
    {
        std::istringstream fields(line);
        std::string number, kind, mode, access, file;
        long holder = 0;
        fields >> number >> kind >> mode >> access >> holder >> file;
        const auto inode = file.substr(file.rfind(':') + 1);
        if (kind == "FLOCK" && access == "WRITE" && holder == process && inode == std::to_string(status.st_ino))
            return true;
    }
    return false;
}

ino_t inodeOf(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// The running instance on a busy machine, which may hold a process still for
// seconds.
class LaunchToASlowInstance : public testing::Test, protected LaunchFixture
{
protected:
    std::string lockPath() const
    {
        return settingsFolder().getChildFile(platform::SingleInstanceChannel::lockFileName).getFullPathName().toStdString();
    }
};

// A launch while the instance starts, held still from the moment it holds
// the lock for longer than a launch once waited for it (3 seconds for it to
// listen, 5 for its answer): the launch hands its file over all the same,
// ends with 0, and the instance opens the file once it runs again.
TEST_F(LaunchToASlowInstance, AFileHandedOverWhileTheInstanceStartsIsOpened)
{
    makeFile("first.qarnlib", true);
    makeFile("second.qarnlib", true);
    auto running = launch({ "first.qarnlib" });
    const auto instance = running->getProcessId();
    for (int waited = 0; waited < startTimeoutMs && running->isRunning() && !holdsLock(instance, lockPath()); ++waited)
        juce::Thread::sleep(1);
    ASSERT_TRUE(holdsLock(instance, lockPath())) << running->getOutput();
    ASSERT_EQ(::kill(instance, SIGSTOP), 0);

    auto launched = launch({ "second.qarnlib" });
    juce::Thread::sleep(8000); // the machine holds the instance still
    ASSERT_EQ(::kill(instance, SIGCONT), 0);

    const auto status = launched->waitForExit(platform::SingleInstanceChannel::startTimeoutMs
                                              + platform::SingleInstanceChannel::answerTimeoutMs + 30000);
    ASSERT_TRUE(status.has_value()) << "the launch did not end by itself";
    EXPECT_EQ(*status, 0) << launched->getOutput();
    EXPECT_TRUE(waitForWindows(*running, [](const auto& titles) { return showsOnly(titles, titleFor("second.qarnlib")); }))
        << shown(testsupport::windowTitlesOf(instance)) << running->getOutput();
}

// Holds a process's main thread, its message thread, still while its other
// threads run on, as a message thread busy for a long time does; lets it go
// when this goes. The process must be this one's child.
class HeldMainThread
{
public:
    explicit HeldMainThread(pid_t process) : process(process)
    {
        held = ::ptrace(PTRACE_SEIZE, process, nullptr, nullptr) == 0
               && ::ptrace(PTRACE_INTERRUPT, process, nullptr, nullptr) == 0;
        int status = 0;
        held = held && ::waitpid(process, &status, __WALL) == process && WIFSTOPPED(status);
    }

    ~HeldMainThread() { ::ptrace(PTRACE_DETACH, process, nullptr, nullptr); }

    bool held = false;

private:
    pid_t process;
};

// A launch while the running instance's message thread is busy for longer
// than a launch once waited for its answer (5 seconds): the file is handed
// over all the same, and opened once the message thread runs again.
TEST_F(LaunchToASlowInstance, AFileHandedOverWhileTheMessageThreadIsBusyIsOpened)
{
    makeFile("handed.qarnlib", true);
    auto running = startRunningInstance();
    ASSERT_TRUE(running->isRunning());

    std::unique_ptr<LaunchedApplication> launched;
    {
        HeldMainThread busy(running->getProcessId());
        ASSERT_TRUE(busy.held) << std::strerror(errno);
        launched = launch({ "handed.qarnlib" });
        juce::Thread::sleep(8000); // busy
    }

    const auto status = launched->waitForExit(platform::SingleInstanceChannel::startTimeoutMs
                                              + platform::SingleInstanceChannel::answerTimeoutMs + 30000);
    ASSERT_TRUE(status.has_value()) << "the launch did not end by itself";
    EXPECT_EQ(*status, 0) << launched->getOutput();
    EXPECT_TRUE(waitForWindows(*running, [](const auto& titles) { return showsOnly(titles, titleFor("handed.qarnlib")); }))
        << shown(testsupport::windowTitlesOf(running->getProcessId())) << running->getOutput();
}

// A stuck instance: its message thread does not run for longer than the
// instance gives it. The launch says that it did not answer, and the
// command line is dropped: once the message thread runs again, it does not
// handle it (it would show the damaged file's error, and refuse the next
// launch's file while the error is open).
TEST_F(LaunchToASlowInstance, AnInstanceWhoseMessageThreadIsStuckDoesNotAnswerAndDropsTheCommandLine)
{
    makeFile("damaged.qarnlib", false);
    makeFile("later.qarnlib", true);
    auto running = startRunningInstance();
    ASSERT_TRUE(running->isRunning());
    {
        HeldMainThread stuck(running->getProcessId());
        ASSERT_TRUE(stuck.held) << std::strerror(errno);
        auto launched = launch({ "damaged.qarnlib" });
        const auto status = launched->waitForExit(platform::SingleInstanceChannel::startTimeoutMs
                                                  + platform::SingleInstanceChannel::answerTimeoutMs + 30000);
        ASSERT_TRUE(status.has_value()) << "the launch did not end by itself";
        EXPECT_EQ(*status, 1) << launched->getOutput();
        EXPECT_NE(launched->getOutput().find("did not answer"), std::string::npos) << launched->getOutput();
    }

    auto next = launch({ "later.qarnlib" });
    const auto status = next->waitForExit(platform::SingleInstanceChannel::startTimeoutMs);
    ASSERT_TRUE(status.has_value()) << "the next launch did not end by itself";
    EXPECT_EQ(*status, 0) << next->getOutput();
    EXPECT_TRUE(waitForWindows(*running, [](const auto& titles) { return showsOnly(titles, titleFor("later.qarnlib")); }))
        << shown(testsupport::windowTitlesOf(running->getProcessId())) << running->getOutput();
}

// The next instance may start only once this one has written its settings,
// or the two would write the same file: a quit keeps the lock until then.
// The test takes the lock as the next launch does, the moment it is given
// back, and holds the quitting instance still right then: its settings are
// written already.
TEST_F(LaunchToASlowInstance, TheLockIsGivenBackOnlyOnceTheSettingsAreWritten)
{
    auto running = startRunningInstance();
    ASSERT_TRUE(running->isRunning());
    const auto instance = running->getProcessId();
    const auto preferences = settingsFolder()
                                 .getChildFile(x58316_preferences::PreferencesData::fileName)
                                 .getFullPathName()
                                 .toStdString();
    const auto before = inodeOf(preferences);
    ASSERT_NE(before, 0u);
    const int lock = ::open(lockPath().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lock, 0);

    auto givenBack = std::async(std::launch::async, [lock, instance] {
        const bool taken = ::flock(lock, LOCK_EX) == 0;
        ::kill(instance, SIGSTOP);
        return taken;
    });
    ASSERT_EQ(::kill(instance, SIGINT), 0); // a quit, as from its terminal
    const bool released = givenBack.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!released)
        running.reset(); // its end gives the lock back
    ASSERT_TRUE(released) << "the quit never gave the lock back";
    EXPECT_TRUE(givenBack.get());
    const auto after = inodeOf(preferences);
    ::kill(instance, SIGCONT);
    ::close(lock);
    EXPECT_NE(after, before) << "the lock was given back before the settings were written";

    const auto status = running->waitForExit(20000);
    ASSERT_TRUE(status.has_value()) << "the quit did not end the instance";
    EXPECT_EQ(*status, 0) << running->getOutput();
}

// A start from a shell with no display server to show windows on (over ssh,
// after the desktop session ended): it says which display it could not
// open and ends with status 1, instead of being killed by the framework's
// first look at a screen that is not there.
class LaunchWithoutDisplay : public testing::Test, protected LaunchFixture
{
};

TEST_F(LaunchWithoutDisplay, SaysWhichDisplayCouldNotBeOpenedAndEndsWithStatus1)
{
    const testsupport::ReservedDisplayNumber reserved;
    ASSERT_TRUE(reserved.isReserved()) << "every display number is in use";
    const auto unserved = reserved.getName();
    const auto badBytes = "\xff" + unserved + "\x1b[2J";
    const struct
    {
        const char* label;
        const char* display; // null: not set
        std::string says;
    } cases[] = {
        { "not set", nullptr, "DISPLAY is not set" },
        { "empty", "", "DISPLAY is empty" },
        { "no server there", unserved.c_str(), "the display \"" + unserved + "\" could not be opened" },
        // Shown as characters that neither break the text nor act on the
        // terminal.
        { "not UTF-8, with an escape sequence", badBytes.c_str(),
          "the display \"\xef\xbf\xbd" + unserved + "\xef\xbf\xbd[2J\" could not be opened" },
    };
    // With a file to open too: it is the user's own start, not a hand-over.
    makeFile("wanted.qarnlib", true);
    const std::vector<std::string> commandLines[] = { {}, { "wanted.qarnlib" } };
    for (const auto& c : cases)
    {
        for (const auto& arguments : commandLines)
        {
            auto launched = launchWithDisplay(arguments, c.display);
            const auto status = launched->waitForExit(15000);
            ASSERT_TRUE(status.has_value()) << c.label << ": the start did not end by itself (a signal ended it?)";
            EXPECT_EQ(*status, 1) << c.label << launched->getOutput();
            EXPECT_NE(launched->getOutput().find(c.says), std::string::npos) << c.label << launched->getOutput();
            EXPECT_EQ(launched->getOutput().find('\x1b'), std::string::npos) << c.label;
        }
    }

    // The failed starts left nothing in the way of the next one.
    auto running = startRunningInstance();
    EXPECT_TRUE(running->isRunning()) << running->getOutput();
}

// Handing a file to the running instance needs no display of its own.
TEST_F(LaunchWithoutDisplay, AHandOverToTheRunningInstanceStillOpensTheFile)
{
    makeFile("handed.qarnlib", true);
    auto running = startRunningInstance();
    ASSERT_TRUE(running->isRunning());

    auto launched = launchWithDisplay({ "handed.qarnlib" }, nullptr);
    const auto status = launched->waitForExit(15000);
    ASSERT_TRUE(status.has_value()) << "the launch did not end by itself";
    EXPECT_EQ(*status, 0) << launched->getOutput();
    EXPECT_TRUE(waitForWindows(*running, [](const auto& titles) { return showsOnly(titles, titleFor("handed.qarnlib")); }))
        << shown(testsupport::windowTitlesOf(running->getProcessId())) << running->getOutput();
}

// A display server that takes the connection and never answers (a frozen
// server, a stalled forwarding): the start gives up within seconds, saying
// which display did not answer in time (not that there is none), and does
// not hold the single-instance lock while it waits, so that a start on a
// working display meanwhile becomes the running instance.
TEST_F(LaunchWithoutDisplay, ADisplayThatNeverAnswersEndsTheStartAndHoldsUpNoOtherStart)
{
    testsupport::SilentDisplay silent;
    ASSERT_TRUE(silent.isListening()) << "no display number is free";
    makeFile("wanted.qarnlib", true);

    auto waiting = launchWithDisplay({ "wanted.qarnlib" }, silent.getName().c_str());
    ASSERT_TRUE(silent.waitForConnection(startTimeoutMs)) << waiting->getOutput();
    auto other = launch({ "wanted.qarnlib" });
    EXPECT_TRUE(waitForWindows(*other, [](const auto& titles) { return showsOnly(titles, titleFor("wanted.qarnlib")); }))
        << shown(testsupport::windowTitlesOf(other->getProcessId())) << other->getOutput();

    const auto status = waiting->waitForExit(startTimeoutMs);
    ASSERT_TRUE(status.has_value()) << "the start still waits for the display";
    EXPECT_EQ(*status, 1) << waiting->getOutput();
    EXPECT_NE(waiting->getOutput().find("the display \"" + silent.getName() + "\" did not answer within 5 seconds"),
              std::string::npos)
        << waiting->getOutput();
    EXPECT_TRUE(other->isRunning()) << other->getOutput();
}

// The lock is not held while the display is awaited, and is taken once it
// has answered: a start that finds another instance running by then hands
// its command line over to it.
TEST_F(LaunchWithoutDisplay, AStartThatWaitedForItsDisplayHandsOverToTheInstanceThatStartedMeanwhile)
{
    const char* workingDisplay = std::getenv("DISPLAY");
    ASSERT_NE(workingDisplay, nullptr);
    testsupport::SilentDisplay stalled;
    ASSERT_TRUE(stalled.isListening()) << "no display number is free";
    makeFile("first.qarnlib", true);
    makeFile("second.qarnlib", true);

    auto waiting = launchWithDisplay({ "second.qarnlib" }, stalled.getName().c_str());
    ASSERT_TRUE(stalled.waitForConnection(startTimeoutMs)) << waiting->getOutput();
    auto running = launch({ "first.qarnlib" });
    ASSERT_TRUE(waitForWindows(*running, [](const auto& titles) { return showsOnly(titles, titleFor("first.qarnlib")); }))
        << running->getOutput();
    ASSERT_TRUE(waiting->isRunning()) << "it gave up on its display before the instance had started"
                                      << waiting->getOutput();

    ASSERT_TRUE(stalled.recoverTo(workingDisplay));
    const auto status = waiting->waitForExit(startTimeoutMs);
    ASSERT_TRUE(status.has_value()) << "the start did not end by itself";
    EXPECT_EQ(*status, 0) << waiting->getOutput();
    EXPECT_TRUE(waitForWindows(*running, [](const auto& titles) { return showsOnly(titles, titleFor("second.qarnlib")); }))
        << shown(testsupport::windowTitlesOf(running->getProcessId())) << running->getOutput();
}

// Waits until the display has a window: the first one a program makes
// there is among its first requests once it has connected.
bool waitForAWindowOn(const std::string& displayName, int timeoutMs)
{
    ::Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return false;
    bool found = false;
    for (int waited = 0; !found && waited < timeoutMs; waited += 5)
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        found = XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0 && count > 0;
        if (children != nullptr)
            XFree(children);
        if (!found)
            juce::Thread::sleep(5);
    }
    XCloseDisplay(display);
    return found;
}

// The display server ends while the program runs (a crash, a session that
// ended): the program says which display it lost and ends with status 1,
// whether it was still starting or had shown its window.
TEST_F(LaunchWithoutDisplay, ALostDisplayIsSaidAndEndsTheProgramWithStatus1)
{
    const struct
    {
        const char* label;
        bool mainWindowShown;
    } moments[] = {
        { "as soon as it has a window on the display", false },
        { "once its main window is shown", true },
    };
    for (const auto& moment : moments)
    {
        SCOPED_TRACE(moment.label);
        testsupport::SecondDisplay display(1024, 768, testsupport::SecondDisplay::WindowManager::none);
        ASSERT_TRUE(display.isReady()) << display.getProblem();
        const auto name = display.getName();
        auto launched = launchWithDisplay({}, name.c_str());
        if (moment.mainWindowShown)
        {
            testsupport::ScopedEnvironment onThatDisplay;
            onThatDisplay.set("DISPLAY", name.c_str());
            ASSERT_TRUE(waitForWindows(*launched, [](const auto& titles) { return showsOnly(titles, untitled()); }))
                << launched->getOutput();
        }
        else
        {
            ASSERT_TRUE(waitForAWindowOn(name, startTimeoutMs)) << launched->getOutput();
        }

        display.endServer();
        const auto status = launched->waitForExit(startTimeoutMs);
        ASSERT_TRUE(status.has_value()) << "it did not end by itself" << launched->getOutput();
        EXPECT_EQ(*status, 1) << launched->getOutput();
        EXPECT_NE(launched->getOutput().find("the connection to the display \"" + name + "\" was lost"),
                  std::string::npos)
            << launched->getOutput();
    }
}

// The framework asks the system's settings program (by its full path)
// whether dark mode is on and how the screens are scaled, through a child
// process that allocates between fork and exec: forked while another thread
// holds the allocator's lock, the child waits for it for good, holding every
// descriptor of the program. Each such child is forked while the program has
// one thread. The child tells: a stand-in for the settings program, shown at
// its path in a mount namespace of the program's own, counts its parent's
// threads.
class FrameworkChildProcesses : public testing::Test, protected LaunchFixture
{
protected:
    static constexpr const char* settingsProgram = "/usr/bin/gsettings";

    // The threads of the program's own making: a thread sanitizer adds one.
#if defined(__SANITIZE_THREAD__)
    static constexpr int sanitizerThreads = 1;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
    static constexpr int sanitizerThreads = 1;
#else
    static constexpr int sanitizerThreads = 0;
#endif
#else
    static constexpr int sanitizerThreads = 0;
#endif
};

TEST_F(FrameworkChildProcesses, AreForkedWhileTheProgramHasOneThread)
{
    if (::access(settingsProgram, X_OK) != 0)
        GTEST_SKIP() << "no settings program here: the framework starts none";
    const auto mountable = "unshare --mount --propagation private -- mount --bind /dev/null "
                           + std::string(settingsProgram) + " 2>/dev/null";
    if (::geteuid() != 0 || std::system(mountable.c_str()) != 0)
        GTEST_SKIP() << "needs root to mount a stand-in at the settings program's path in a namespace";

    const auto record = files + "/threads-at-each-start";
    const auto standIn = files + "/settings-stand-in";
    ASSERT_TRUE(juce::File(standIn).replaceWithText(
        "#!/bin/sh\necho \"$(ls /proc/$PPID/task | wc -l) $*\" >> '" + record + "'\n", false, false, "\n"));
    ASSERT_EQ(::chmod(standIn.c_str(), 0755), 0);
    const std::vector<std::string> inItsOwnNamespace = {
        "/usr/bin/unshare", "--mount", "--propagation", "private", "--", "/bin/sh", "-c",
        "mount --bind \"$0\" " + std::string(settingsProgram) + " && exec \"$@\"", standIn
    };

    // The simulated instrument runs a thread of its own from its start.
    for (const char* instrument : { "0", "1" })
    {
        SCOPED_TRACE(std::string("SZO_SIMULATED_INSTRUMENT=") + instrument);
        auto variables = environment();
        variables["SZO_SIMULATED_INSTRUMENT"] = instrument;
        LaunchedApplication launched({}, files, variables, inItsOwnNamespace);
        ASSERT_TRUE(launched.hasStarted());
        ASSERT_TRUE(waitForWindows(launched, [](const auto& titles) { return showsOnly(titles, untitled()); }))
            << launched.getOutput();

        juce::StringArray starts;
        starts.addLines(juce::File(record).loadFileAsString().trim());
        juce::File(record).deleteFile();
        starts.removeEmptyStrings();
        ASSERT_FALSE(starts.isEmpty()) << "the framework started no settings program: nothing was seen";
        for (const auto& start : starts)
            EXPECT_EQ(start.getIntValue(), 1 + sanitizerThreads) << "threads, then the arguments: " << start;
    }
}
} // namespace
