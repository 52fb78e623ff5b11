#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/SingleInstanceChannel.h"
#include "support/ForeignUserListener.h"
#include "support/HelperProcess.h"
#include "support/MessageLoop.h"
#include "support/OtherUsers.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedUmask.h"
#include "support/TemporaryFolder.h"

namespace
{
using platform::SingleInstanceChannel;
using Delivery = SingleInstanceChannel::Delivery;
using Readiness = SingleInstanceChannel::Readiness;

// A later launch runs in another process; here it runs on another thread
// while the message loop of the running instance turns.
Delivery handOver(const juce::File& folder, const juce::StringArray& arguments, int connectTimeoutMs = 3000)
{
    auto delivery = std::async(std::launch::async, [&] {
        return SingleInstanceChannel(folder).sendToRunningInstance(arguments, connectTimeoutMs);
    });
    while (delivery.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        testsupport::pumpMessages(10);
    return delivery.get();
}

// A client of the socket that sends raw bytes, as any process of the user
// can. Returns the answer byte, -2 when the connection was closed without
// one, or -1 when nothing came at all.
int sendRawBytes(const juce::File& folder, const std::string& bytes)
{
    const auto address = platform::singleInstanceAddressFor(folder);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0)
    {
        ::close(fd);
        return -1;
    }
    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    char answer = 0;
    int result = -1;
    for (int waited = 0; waited < 8000 && result == -1; waited += 10)
    {
        testsupport::pumpMessages(10);
        pollfd ready { fd, POLLIN, 0 };
        if (::poll(&ready, 1, 0) > 0)
            result = ::recv(fd, &answer, 1, 0) == 1 ? answer : -2;
        if (result == 'A') // arrived: the decision follows
            result = -1;
    }
    ::close(fd);
    return result;
}

int connectSilently(const platform::SingleInstanceAddress& address)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0 ? fd : -1;
}

// Sends bytes on a connection, as a launch does, without waiting for room.
void sendAll(int fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        const auto count = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return;
        sent += static_cast<size_t>(count);
    }
}

// The answer byte on a connection whose command line has gone out, past
// the word that it arrived; -2 when it was closed without one, -1 when
// nothing came in time. The message loop turns meanwhile, so that a command
// line handed to it would be handled.
int answerOn(int fd)
{
    for (int waited = 0; waited < 8000; waited += 10)
    {
        pollfd ready { fd, POLLIN, 0 };
        if (::poll(&ready, 1, 0) > 0)
        {
            char answer = 0;
            if (::recv(fd, &answer, 1, 0) != 1)
                return -2;
            if (answer != 'A')
                return answer;
        }
        testsupport::pumpMessages(10);
    }
    return -1;
}

// Whether a new connection to address is refused now (or nothing is there).
// A connection that goes through is closed at once: it sends nothing.
bool refusesConnections(const platform::SingleInstanceAddress& address)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length);
    const bool refused = result != 0 && errno != EAGAIN;
    ::close(fd);
    return refused;
}

bool isSocket(const juce::File& file)
{
    struct stat status {};
    return ::lstat(file.getFullPathName().toRawUTF8(), &status) == 0 && S_ISSOCK(status.st_mode);
}

constexpr uid_t nobody = 65534;

// Makes a folder as another user would, on a thread that is that user;
// false when the user may not.
bool makeFolderAs(uid_t user, const juce::File& folder, mode_t mode)
{
    bool made = false;
    const auto path = folder.getFullPathName().toStdString();
    const bool became = testsupport::runOnThreadAs(user, { user }, {}, 0, [&] {
        made = ::mkdir(path.c_str(), mode) == 0 && ::chmod(path.c_str(), mode) == 0;
    });
    return became && made;
}

// A preferences folder with the mode given, in a folder outside the test's
// private home, which other users may enter; removed with what is in it.
class SharedPreferencesFolder
{
public:
    explicit SharedPreferencesFolder(mode_t mode)
    {
        char pattern[] = "/tmp/szo-shared-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            return;
        root = pattern;
        const auto preferences = root + "/preferences";
        ready = ::chmod(root.c_str(), 0755) == 0 && ::mkdir(preferences.c_str(), 0700) == 0
                && ::chmod(preferences.c_str(), mode) == 0;
    }

    ~SharedPreferencesFolder()
    {
        std::error_code ignored;
        if (!root.empty())
            std::filesystem::remove_all(root, ignored);
    }

    bool isReady() const noexcept { return ready; }
    juce::File getFolder() const { return juce::File(root + "/preferences"); }

private:
    std::string root;
    bool ready = false;

    JUCE_DECLARE_NON_COPYABLE(SharedPreferencesFolder)
};

// Holds the lock of a folder, as a running instance does, and listens at its
// address on a socket of its own, so that a test decides what each
// connection hears and when the instance goes.
class ScriptedInstance
{
public:
    explicit ScriptedInstance(const juce::File& folder)
        : lock(std::make_unique<SingleInstanceChannel>(folder)), address(platform::singleInstanceAddressFor(folder))
    {
        if (!address.filePath.empty())
            ::unlink(address.filePath.c_str());
        socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        listening = lock->isRunningInstance()
                    && ::bind(socket, reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0
                    && ::listen(socket, 4) == 0;
    }

    ~ScriptedInstance()
    {
        stopListening();
        if (connection >= 0)
            ::close(connection);
    }

    // Takes the next connection and reads its command line to the end.
    bool takeConnection()
    {
        if (connection >= 0)
            ::close(connection);
        connection = ::accept4(socket, nullptr, nullptr, SOCK_CLOEXEC);
        char buffer[4096];
        while (connection >= 0 && ::recv(connection, buffer, sizeof(buffer), 0) > 0)
        {
        }
        return connection >= 0;
    }

    // Writes a byte of the answer on the connection taken.
    void say(char byte) { ::send(connection, &byte, 1, MSG_NOSIGNAL); }

    void closeConnectionUnanswered()
    {
        ::close(connection);
        connection = -1;
    }

    void stopListening()
    {
        if (socket >= 0)
            ::close(socket);
        socket = -1;
        if (!address.filePath.empty())
            ::unlink(address.filePath.c_str());
    }

    void releaseLock() { lock.reset(); }

    bool listening = false;

private:
    std::unique_ptr<SingleInstanceChannel> lock;
    platform::SingleInstanceAddress address;
    int socket = -1;
    int connection = -1;
};

// A running instance; what it handles is kept in a log that may outlive it.
class ListeningInstance
{
public:
    explicit ListeningInstance(const juce::File& folder) : channel(folder)
    {
        juce::String failure;
        listening = channel.isRunningInstance()
                    && channel.startListening([this] { return readiness(); },
                                              [log = handled](const juce::StringArray& arguments) { log->push_back(arguments); },
                                              failure);
    }

    std::shared_ptr<std::vector<juce::StringArray>> handled = std::make_shared<std::vector<juce::StringArray>>();
    std::vector<juce::StringArray>& received = *handled;
    std::function<Readiness()> readiness = [] { return Readiness::takes; };
    SingleInstanceChannel channel;
    bool listening = false;
};

TEST(SingleInstanceChannel, ALaterLaunchHandsItsCommandLineToTheRunningInstance)
{
    testsupport::TemporaryFolder folder;
    ListeningInstance running(folder.getFolder());
    ASSERT_TRUE(running.listening);
    EXPECT_FALSE(SingleInstanceChannel(folder.getFolder()).isRunningInstance());

    const juce::StringArray arguments { juce::CharPointer_UTF8("/tmp/\"ライブラリ\" one.qarnlib"), "-NS", "x\ty\nz" };
    EXPECT_EQ(handOver(folder.getFolder(), arguments), Delivery::taken);
    EXPECT_EQ(handOver(folder.getFolder(), {}), Delivery::taken);

    // Taken means handled already: no further message needs to run.
    ASSERT_EQ(running.received.size(), 2u);
    EXPECT_EQ(running.received[0], arguments);
    EXPECT_EQ(running.received[1], juce::StringArray());
}

// The launch hears why it was refused, and the refused command line is
// never handled, even once the instance takes command lines again.
TEST(SingleInstanceChannel, ACommandLineTheRunningInstanceDoesNotTakeIsReportedWithItsReasonAndNeverHandled)
{
    const struct
    {
        Readiness readiness;
        Delivery heard;
        const char* says;
        const char* neverSays;
    } cases[] = {
        { Readiness::dialogOpen, Delivery::dialogOpen, "is showing a dialog", "quitting" },
        { Readiness::ending, Delivery::ending, "is quitting", "dialog" },
    };
    for (const auto& c : cases)
    {
        testsupport::TemporaryFolder folder;
        ListeningInstance running(folder.getFolder());
        ASSERT_TRUE(running.listening);

        running.readiness = [&] { return c.readiness; };
        const auto heard = handOver(folder.getFolder(), { "/a/refused.qarnlib" });
        EXPECT_EQ(heard, c.heard) << c.says;
        const auto message = SingleInstanceChannel::describe(heard, "App");
        EXPECT_TRUE(message.contains(c.says)) << message;
        EXPECT_FALSE(message.contains(c.neverSays)) << message;

        running.readiness = [] { return Readiness::takes; };
        testsupport::pumpMessages(100);
        EXPECT_TRUE(running.received.empty()) << c.says;
    }
}

// The instance goes (it is quitting) while a command line waits for its
// message thread: the launch is told so at once, and nothing handles it.
TEST(SingleInstanceChannel, ACommandLineWaitingWhenTheInstanceGoesIsToldItIsEnding)
{
    testsupport::TemporaryFolder folder;
    auto running = std::make_unique<SingleInstanceChannel>(folder.getFolder());
    bool handled = false;
    juce::String failure;
    ASSERT_TRUE(running->startListening(
        [&running] {
            // The message thread gets to the command line only after the
            // shut-down, which made the instance go.
            running.reset();
            return Readiness::takes;
        },
        [&handled](const juce::StringArray&) { handled = true; }, failure));

    EXPECT_EQ(handOver(folder.getFolder(), { "/a/late.qarnlib" }), Delivery::ending);
    EXPECT_EQ(running, nullptr) << "the message thread never saw the command line";
    EXPECT_FALSE(handled);
}

// Once the message loop has been told to stop it runs no more messages: a
// launch then hears that the instance is ending, instead of waiting for an
// answer that cannot come. The stop cannot be taken back, so it happens in a
// process of its own.
TEST(SingleInstanceChannel, ALaunchAfterTheMessageLoopWasToldToStopHearsTheInstanceIsEnding)
{
    testsupport::HelperProcess helper("SingleInstanceChannelHelper.DISABLED_StopTheLoopThenHandOver", {});
    ASSERT_TRUE(helper.hasStarted());
    EXPECT_TRUE(helper.finishedWell());
}

TEST(SingleInstanceChannel, ACommandLineNotAnsweredInTimeIsReportedSoAndNeverHandledLater)
{
    testsupport::TemporaryFolder folder;
    ListeningInstance running(folder.getFolder());
    ASSERT_TRUE(running.listening);

    // The message thread is stuck: it does not run for the whole of the
    // time the instance gives it.
    const auto delivery = SingleInstanceChannel(folder.getFolder()).sendToRunningInstance({ "/a/late.qarnlib" });
    EXPECT_EQ(delivery, Delivery::noAnswer);

    testsupport::pumpMessages(200); // the hand-over's message comes now
    EXPECT_TRUE(running.received.empty());
}

// A later launch on a thread of its own, as in another process.
std::future<Delivery> launchInBackground(const juce::File& folder, const juce::StringArray& arguments)
{
    return std::async(std::launch::async, [folder, arguments] {
        return SingleInstanceChannel(folder).sendToRunningInstance(arguments);
    });
}

// Turns the message loop until the launch has its answer.
Delivery answerOf(std::future<Delivery>& launch)
{
    while (launch.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        testsupport::pumpMessages(10);
    return launch.get();
}

// A slow machine: the instance holds the lock but listens, or takes in
// connections, only seconds later, or its message thread does not run for
// seconds after the command line arrived; each for longer than a launch once
// waited (3 seconds for the instance to listen, 5 for its answer). The launch
// waits for it, and its command line is taken and handled.
TEST(SingleInstanceChannel, ALaunchWaitsForASlowInstanceAndItsCommandLineIsTaken)
{
    enum Slowness
    {
        listensLate,
        answersLate,
        messageThreadBusy
    };
    const struct
    {
        const char* label;
        Slowness slowness;
    } cases[] = {
        { "holds the lock and listens only later", listensLate },
        { "listens and takes in connections only later", answersLate },
        { "its message thread is busy", messageThreadBusy },
    };
    constexpr int slowMs = 6000;
    for (const auto& c : cases)
    {
        testsupport::TemporaryFolder folder;
        SingleInstanceChannel running(folder.getFolder());
        ASSERT_TRUE(running.isRunningInstance()) << c.label;
        std::vector<juce::StringArray> handled;
        juce::String failure;
        const auto startAnswering = [&] {
            return running.startAnswering([] { return Readiness::takes; },
                                          [&handled](const juce::StringArray& arguments) { handled.push_back(arguments); },
                                          failure);
        };
        if (c.slowness != listensLate)
            ASSERT_TRUE(running.listen(failure)) << c.label << failure;
        if (c.slowness == messageThreadBusy)
            ASSERT_TRUE(startAnswering()) << c.label << failure;

        auto launch = launchInBackground(folder.getFolder(), { "/a/slow.qarnlib" });
        if (c.slowness == messageThreadBusy)
            std::this_thread::sleep_for(std::chrono::milliseconds(slowMs)); // busy, handling nothing
        else
            testsupport::pumpMessages(slowMs); // still starting
        if (c.slowness == listensLate)
            ASSERT_TRUE(running.listen(failure)) << c.label << failure;
        if (c.slowness != messageThreadBusy)
            ASSERT_TRUE(startAnswering()) << c.label << failure;

        EXPECT_EQ(answerOf(launch), Delivery::taken) << c.label;
        EXPECT_EQ(handled, std::vector<juce::StringArray> { { "/a/slow.qarnlib" } }) << c.label;
    }
}

// A stuck instance: it holds the lock and takes in the connection, then says
// nothing, or says that the command line arrived and never decides on it.
// The launch says that it did not answer, once the bounds are up.
TEST(SingleInstanceChannel, AStuckInstanceIsReportedAsNotAnswering)
{
    const struct
    {
        const char* label;
        bool saysItArrived;
    } cases[] = {
        { "silent", false },
        { "says the command line arrived", true },
    };
    // Far beyond both bounds of the launch: one that waits for good fails.
    const auto forGood = std::chrono::milliseconds(SingleInstanceChannel::startTimeoutMs
                                                   + SingleInstanceChannel::answerTimeoutMs + 30000);
    for (const auto& c : cases)
    {
        testsupport::TemporaryFolder folder;
        ScriptedInstance running(folder.getFolder());
        ASSERT_TRUE(running.listening) << c.label;
        SingleInstanceChannel launch(folder.getFolder());
        ASSERT_FALSE(launch.isRunningInstance());
        auto delivery = std::async(std::launch::async, [&launch] { return launch.sendToRunningInstance({ "/a/b.qarnlib" }); });

        ASSERT_TRUE(running.takeConnection()) << c.label;
        if (c.saysItArrived)
            running.say('A');
        ASSERT_EQ(delivery.wait_for(forGood), std::future_status::ready) << c.label;
        EXPECT_EQ(delivery.get(), Delivery::noAnswer) << c.label;
    }
}

// The instance ends before it took in the connections waiting for it (its
// display could not be opened): each is told that it is ending.
TEST(SingleInstanceChannel, ConnectionsWaitingForAnInstanceThatEndsBeforeAnsweringAreToldItIsEnding)
{
    testsupport::TemporaryFolder folder;
    auto running = std::make_unique<SingleInstanceChannel>(folder.getFolder());
    juce::String failure;
    ASSERT_TRUE(running->listen(failure)) << failure;
    const auto address = platform::singleInstanceAddressFor(folder.getFolder());
    const auto commandLine = platform::encodeHandOver({ "/a/waiting.qarnlib" });
    ASSERT_TRUE(commandLine.has_value());
    std::vector<int> waiting;
    for (int i = 0; i < 3; ++i)
    {
        waiting.push_back(connectSilently(address));
        ASSERT_GE(waiting.back(), 0);
        sendAll(waiting.back(), *commandLine);
        ::shutdown(waiting.back(), SHUT_WR);
    }

    running.reset();
    for (size_t i = 0; i < waiting.size(); ++i)
        EXPECT_EQ(answerOn(waiting[i]), 'E') << "waiting connection " << i;
    EXPECT_FALSE(SingleInstanceChannel::instanceRuns(folder.getFolder())) << "the lock was kept";
    for (const int fd : waiting)
        ::close(fd);
}

// An instance that no longer listens may still be writing its settings: it
// keeps the lock until it goes, and a launch meanwhile waits for that and
// hears that it is quitting, instead of starting beside it.
TEST(SingleInstanceChannel, TheLockIsKeptOnceListeningStopsUntilTheInstanceGoes)
{
    testsupport::TemporaryFolder folder;
    EXPECT_FALSE(SingleInstanceChannel::instanceRuns(folder.getFolder()));
    auto running = std::make_unique<ListeningInstance>(folder.getFolder());
    ASSERT_TRUE(running->listening);
    EXPECT_TRUE(SingleInstanceChannel::instanceRuns(folder.getFolder()));

    running->channel.stopListening();
    const auto address = platform::singleInstanceAddressFor(folder.getFolder());
    EXPECT_TRUE(refusesConnections(address));
    EXPECT_TRUE(SingleInstanceChannel::instanceRuns(folder.getFolder()));
    SingleInstanceChannel launch(folder.getFolder());
    ASSERT_FALSE(launch.isRunningInstance()) << "a second instance could start";
    auto delivery = std::async(std::launch::async, [&launch] { return launch.sendToRunningInstance({ "/a/b.qarnlib" }); });

    running.reset();
    ASSERT_EQ(delivery.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(delivery.get(), Delivery::ending);
    EXPECT_FALSE(SingleInstanceChannel::instanceRuns(folder.getFolder()));
}

// Launches look whether an instance runs by taking the lock shared for a
// moment; a start in that moment still becomes the running instance.
TEST(SingleInstanceChannel, LooksWhetherAnInstanceRunsDoNotKeepOneFromStarting)
{
    testsupport::TemporaryFolder folder;
    const auto lock = folder.getFolder().getChildFile(SingleInstanceChannel::lockFileName).getFullPathName();
    ASSERT_TRUE(juce::File(lock).create().wasOk());
    std::atomic<bool> starting { true };
    std::thread looking([&] {
        while (starting)
            SingleInstanceChannel::instanceRuns(folder.getFolder());
    });
    int refused = 0;
    for (int start = 0; start < 300; ++start)
        if (!SingleInstanceChannel(folder.getFolder()).isRunningInstance())
            ++refused;
    starting = false;
    looking.join();
    EXPECT_EQ(refused, 0) << "of 300 starts";
}

// A look at the lock held still for a while (a busy machine does not run the
// launch that took it shared): a start waits for it for a time, however
// many tries that takes, and gives up only once that time is up.
TEST(SingleInstanceChannel, AStartWaitsForALookAtTheLockForATimeThenGivesUp)
{
    const struct
    {
        const char* label;
        int lookMs; // 0: until the start has decided
        bool becomesTheInstance;
    } cases[] = {
        { "a look shorter than the bound", SingleInstanceChannel::lockLookTimeoutMs / 3, true },
        { "a look that outlasts the bound", 0, false },
    };
    for (const auto& c : cases)
    {
        testsupport::TemporaryFolder folder;
        const auto lock = folder.getFolder().getChildFile(SingleInstanceChannel::lockFileName).getFullPathName();
        const int look = ::open(lock.toRawUTF8(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(look, 0) << c.label;
        ASSERT_EQ(::flock(look, LOCK_SH), 0) << c.label;
        std::atomic<bool> decided { false };
        std::thread looking([&] {
            if (c.lookMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(c.lookMs));
            else
                while (!decided)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ::flock(look, LOCK_UN);
        });

        const auto began = std::chrono::steady_clock::now();
        const bool becameTheInstance = SingleInstanceChannel(folder.getFolder()).isRunningInstance();
        const auto waitedMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
        decided = true;
        looking.join();
        ::close(look);

        EXPECT_EQ(becameTheInstance, c.becomesTheInstance) << c.label;
        if (!c.becomesTheInstance)
            EXPECT_GE(waitedMs, SingleInstanceChannel::lockLookTimeoutMs)
                << c.label << ": it gave up early";
    }
}

// An instance that has taken in the command line tells the launch so at
// once; from then on the launch waits for its message thread's decision,
// for longer than it waits for an instance to take a command line in. Here
// the message thread is busy for longer than that.
TEST(SingleInstanceChannel, ALaunchWhoseCommandLineArrivedWaitsForTheBusyMessageThread)
{
    testsupport::TemporaryFolder folder;
    ListeningInstance running(folder.getFolder());
    ASSERT_TRUE(running.listening);
    constexpr int waitForInstanceMs = 2000;

    auto launch = std::async(std::launch::async, [&] {
        return SingleInstanceChannel(folder.getFolder()).sendToRunningInstance({ "/a/busy.qarnlib" }, waitForInstanceMs);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * waitForInstanceMs)); // busy, handling nothing

    EXPECT_EQ(answerOf(launch), Delivery::taken);
    EXPECT_EQ(running.received, std::vector<juce::StringArray> { { "/a/busy.qarnlib" } });
}

TEST(SingleInstanceChannel, IdleConnectionsDoNotHoldUpALaunch)
{
    testsupport::TemporaryFolder folder;
    ListeningInstance running(folder.getFolder());
    ASSERT_TRUE(running.listening);

    const auto address = platform::singleInstanceAddressFor(folder.getFolder());
    std::vector<int> idle;
    for (int i = 0; i < 3; ++i)
        idle.push_back(connectSilently(address));

    EXPECT_EQ(handOver(folder.getFolder(), { "/a/b.qarnlib" }), Delivery::taken);
    EXPECT_EQ(running.received, std::vector<juce::StringArray> { { "/a/b.qarnlib" } });
    for (const int fd : idle)
        ::close(fd);
}

// Any process of the user may write anything to the socket: only a
// well-formed list is taken, exactly as it came, and anything else is
// neither answered nor handled.
TEST(SingleInstanceChannel, OnlyAWellFormedListIsTakenAndOtherBytesAreNotAnswered)
{
    testsupport::TemporaryFolder folder;
    ListeningInstance running(folder.getFolder());
    ASSERT_TRUE(running.listening);
    using namespace std::string_literals;
    const auto header = "szo-arguments-1\0"s;

    EXPECT_EQ(sendRawBytes(folder.getFolder(), header + "/a \"b\"\\.qarnlib\0-NSx y\0"s), 'T');
    ASSERT_EQ(running.received.size(), 1u);
    EXPECT_EQ(running.received[0], (juce::StringArray { "/a \"b\"\\.qarnlib", "-NSx y" }));

    const std::string refused[] = {
        "\"/a b.qarnlib\"",                       // the text an older launch sent
        header + "/a.qarnlib",                     // no closing NUL
        header + "/x \xf4.qarnlib\0"s,             // not UTF-8
        header + "/\xc0\xae\xc0\xae/a.qarnlib\0"s, // an overlong form
        header + std::string(SingleInstanceChannel::maxCommandLineBytes, 'A') + '\0',
    };
    for (const auto& bytes : refused)
    {
        running.received.clear();
        EXPECT_EQ(sendRawBytes(folder.getFolder(), bytes), -2) << testing::PrintToString(bytes.substr(0, 40));
        EXPECT_TRUE(running.received.empty());
    }
}

TEST(SingleInstanceChannel, InstancesWithOtherPreferencesFoldersRunSideBySide)
{
    testsupport::TemporaryFolder first;
    testsupport::TemporaryFolder second;
    SingleInstanceChannel one(first.getFolder());
    SingleInstanceChannel two(second.getFolder());
    EXPECT_TRUE(one.isRunningInstance());
    EXPECT_TRUE(two.isRunningInstance());

    // Nobody listens for the second folder's later launches yet: the hand-over fails instead of hanging.
    EXPECT_EQ(handOver(second.getFolder(), { "x.qarnlib" }, 200), Delivery::noAnswer);
}

TEST(SingleInstanceChannel, TheNextLaunchRunsOnceTheRunningInstanceHasGone)
{
    testsupport::TemporaryFolder folder;
    {
        ListeningInstance running(folder.getFolder());
        ASSERT_TRUE(running.listening);
    }
    ListeningInstance next(folder.getFolder());
    EXPECT_TRUE(next.listening); // the address is free again
}

TEST(SingleInstanceChannel, AnOverlongCommandLineIsNotSent)
{
    testsupport::TemporaryFolder folder;
    ListeningInstance running(folder.getFolder());
    ASSERT_TRUE(running.listening);

    const auto overlong = juce::String::repeatedString("x", SingleInstanceChannel::maxCommandLineBytes + 1);
    EXPECT_EQ(handOver(folder.getFolder(), { overlong }), Delivery::tooLong);
    juce::StringArray tooMany;
    for (int i = 0; i <= SingleInstanceChannel::maxArguments; ++i)
        tooMany.add("a");
    EXPECT_EQ(handOver(folder.getFolder(), tooMany), Delivery::tooLong);
    EXPECT_EQ(handOver(folder.getFolder(), { "fits.qarnprog" }), Delivery::taken);
    EXPECT_EQ(running.received, std::vector<juce::StringArray> { { "fits.qarnprog" } });
}

TEST(SingleInstanceChannel, APrivateRuntimeFolderHoldsTheSocketForItsUserOnly)
{
    testsupport::TemporaryFolder folder;
    testsupport::TemporaryFolder runtime;
    ::chmod(runtime.getFolder().getFullPathName().toRawUTF8(), 0700);
    testsupport::ScopedEnvironment environment;
    environment.set("XDG_RUNTIME_DIR", runtime.getFolder().getFullPathName().toRawUTF8());

    const auto address = platform::singleInstanceAddressFor(folder.getFolder());
    ASSERT_FALSE(address.filePath.empty());
    EXPECT_TRUE(juce::File(address.filePath).isAChildOf(runtime.getFolder()));
    {
        ListeningInstance running(folder.getFolder());
        ASSERT_TRUE(running.listening);
        struct stat status {};
        ASSERT_EQ(::stat(address.filePath.c_str(), &status), 0);
        EXPECT_TRUE(S_ISSOCK(status.st_mode));
        EXPECT_EQ(status.st_mode & 077, 0u);
        EXPECT_EQ(handOver(folder.getFolder(), { "/a/b.qarnlib" }), Delivery::taken);
    }
    EXPECT_FALSE(juce::File(address.filePath).exists()) << "removed when the instance ends";

    // A runtime folder others may enter is not used: the preferences
    // folder's private folder is.
    ::chmod(runtime.getFolder().getFullPathName().toRawUTF8(), 0755);
    {
        ListeningInstance running(folder.getFolder());
        ASSERT_TRUE(running.listening);
        EXPECT_TRUE(runtime.getFolder().findChildFiles(juce::File::findFilesAndDirectories, false, "*").isEmpty());
        EXPECT_TRUE(isSocket(folder.getFolder().getChildFile(platform::privateFolderName)
                                 .getChildFile(platform::privateSocketName)));
    }
}

// Where the preferences folder's private folder cannot be used (another user
// made it first in a preferences folder everybody may write to), the
// instance listens at a name in the abstract namespace, which any user can
// see and take first. Another user's process that took it: the running
// instance says it cannot listen, and a launch sends it nothing.
TEST(SingleInstanceChannel, AnotherUsersListenerAtTheFallbackNameGetsNoCommandLine)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";

    SharedPreferencesFolder shared(01777);
    ASSERT_TRUE(shared.isReady());
    const auto folder = shared.getFolder();
    testsupport::ScopedEnvironment environment;
    environment.set("XDG_RUNTIME_DIR", nullptr);
    ASSERT_TRUE(makeFolderAs(nobody, folder.getChildFile(platform::privateFolderName), 0700));
    const auto address = platform::singleInstanceAddressFor(folder);
    ASSERT_TRUE(address.filePath.empty()) << "the other user's folder was used";
    EXPECT_TRUE(address.refusal.contains("belongs to another user")) << address.refusal;

    testsupport::ForeignUserListener squatter(address, 3000);
    ASSERT_TRUE(squatter.isListening());

    SingleInstanceChannel running(folder);
    juce::String failure;
    EXPECT_FALSE(running.startListening([] { return Readiness::takes; }, [](const juce::StringArray&) {}, failure));
    EXPECT_TRUE(failure.isNotEmpty());
    EXPECT_TRUE(running.getAddressRefusal().contains("belongs to another user")) << running.getAddressRefusal();

    EXPECT_EQ(SingleInstanceChannel(folder).sendToRunningInstance({ "/home/secret.qarnlib" }),
              Delivery::foreignListener);

    EXPECT_EQ(squatter.bytesReceived(), 0) << "bytes reached the other user";
}

// Without a private runtime folder, the socket is in a folder of the
// preferences folder's own that only the user may enter: however the umask
// is set, and however long the preferences folder's path is (longer than a
// socket's name may be).
TEST(SingleInstanceChannel, WithoutARuntimeFolderTheSocketIsInAFolderOnlyTheUserMayEnter)
{
    const struct
    {
        const char* label;
        mode_t umask;
        int pathLength; // at least
    } cases[] = {
        { "the usual umask", 022, 0 },
        { "a umask that takes the owner's own rights", 0277, 0 },
        { "a path longer than a socket's name may be", 022, 200 },
    };
    testsupport::ScopedEnvironment environment;
    environment.set("XDG_RUNTIME_DIR", nullptr);
    for (const auto& c : cases)
    {
        testsupport::TemporaryFolder root;
        auto folder = root.getFolder();
        while (folder.getFullPathName().length() < c.pathLength)
            folder = folder.getChildFile("a-long-folder-name-to-make-the-path-longer");
        ASSERT_TRUE(folder.createDirectory()) << c.label;
        testsupport::ScopedUmask umask(c.umask);

        const auto privateFolder = folder.getChildFile(platform::privateFolderName);
        {
            ListeningInstance running(folder);
            ASSERT_TRUE(running.listening) << c.label;
            EXPECT_TRUE(running.channel.getAddressRefusal().isEmpty()) << c.label << running.channel.getAddressRefusal();
            struct stat status {};
            ASSERT_EQ(::lstat(privateFolder.getFullPathName().toRawUTF8(), &status), 0) << c.label;
            EXPECT_TRUE(S_ISDIR(status.st_mode)) << c.label;
            EXPECT_EQ(status.st_uid, ::geteuid()) << c.label;
            EXPECT_EQ(status.st_mode & 07777, 0700u) << c.label;
            EXPECT_TRUE(isSocket(privateFolder.getChildFile(platform::privateSocketName))) << c.label;
            EXPECT_EQ(handOver(folder, { "/a/b.qarnlib" }), Delivery::taken) << c.label;
            EXPECT_EQ(running.received, std::vector<juce::StringArray> { { "/a/b.qarnlib" } }) << c.label;
        }
        EXPECT_FALSE(privateFolder.getChildFile(platform::privateSocketName).exists())
            << c.label << ": removed when the instance ends";
    }
}

// The name the instance used without a private place, which anybody can
// read in /proc/net/unix: another user who takes it first, and who tries to
// make the private folder first, cuts no later launch off, and gets nothing.
TEST(SingleInstanceChannel, AnotherUserCannotTakeTheAddressFirst)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";

    SharedPreferencesFolder shared(0755);
    ASSERT_TRUE(shared.isReady());
    const auto folder = shared.getFolder();
    testsupport::ScopedEnvironment environment;
    environment.set("XDG_RUNTIME_DIR", nullptr);

    testsupport::ForeignUserListener squatter(platform::abstractSingleInstanceAddressFor(folder), 3000);
    ASSERT_TRUE(squatter.isListening());
    EXPECT_FALSE(makeFolderAs(nobody, folder.getChildFile(platform::privateFolderName), 0777))
        << "another user could make the private folder";

    ListeningInstance running(folder);
    ASSERT_TRUE(running.listening) << "the other user's name kept the instance from listening";
    EXPECT_EQ(handOver(folder, { "/home/secret.qarnlib" }), Delivery::taken);
    EXPECT_EQ(running.received, std::vector<juce::StringArray> { { "/home/secret.qarnlib" } });
    EXPECT_EQ(squatter.bytesReceived(), 0) << "bytes reached the other user";
}

// What has the private folder's name and is not a folder of the user's own
// that nobody else may enter is not used, nor anything made in it: the
// instance listens at the abstract name instead and says why. Later
// launches still reach it.
TEST(SingleInstanceChannel, APrivateFolderThatIsNotTheUsersAloneIsNotUsed)
{
    enum Planted
    {
        othersFolder,
        ownFolderOthersMayEnter,
        ownFolderOthersMayPassThrough,
        linkToOwnPrivateFolder,
        regularFile,
    };
    const struct
    {
        const char* label;
        Planted planted;
        const char* says;
    } cases[] = {
        { "another user's folder, 0700, made first", othersFolder, "belongs to another user" },
        { "the user's folder, 0755", ownFolderOthersMayEnter, "has mode 0755, not 0700" },
        { "the user's folder, 0711", ownFolderOthersMayPassThrough, "has mode 0711, not 0700" },
        { "a link to a private folder of the user's", linkToOwnPrivateFolder, "is a link or no folder" },
        { "a file", regularFile, "is a link or no folder" },
    };
    testsupport::ScopedEnvironment environment;
    environment.set("XDG_RUNTIME_DIR", nullptr);
    for (const auto& c : cases)
    {
        if (c.planted == othersFolder && ::getuid() != 0)
            continue; // another user exists for a test only when it runs as root
        SharedPreferencesFolder shared(01777);
        ASSERT_TRUE(shared.isReady()) << c.label;
        const auto folder = shared.getFolder();
        const auto planted = folder.getChildFile(platform::privateFolderName);
        testsupport::TemporaryFolder elsewhere;
        switch (c.planted)
        {
            case othersFolder:
                ASSERT_TRUE(makeFolderAs(nobody, planted, 0700)) << c.label;
                break;
            case ownFolderOthersMayEnter:
            case ownFolderOthersMayPassThrough:
                ASSERT_EQ(::mkdir(planted.getFullPathName().toRawUTF8(), 0700), 0) << c.label;
                ASSERT_EQ(::chmod(planted.getFullPathName().toRawUTF8(),
                                  c.planted == ownFolderOthersMayEnter ? 0755 : 0711),
                          0)
                    << c.label;
                break;
            case linkToOwnPrivateFolder:
                ASSERT_EQ(::chmod(elsewhere.getFolder().getFullPathName().toRawUTF8(), 0700), 0) << c.label;
                ASSERT_EQ(::symlink(elsewhere.getFolder().getFullPathName().toRawUTF8(),
                                    planted.getFullPathName().toRawUTF8()),
                          0)
                    << c.label;
                break;
            case regularFile:
                ASSERT_TRUE(planted.replaceWithText("")) << c.label;
                break;
        }

        {
            ListeningInstance running(folder);
            ASSERT_TRUE(running.listening) << c.label;
            EXPECT_TRUE(running.channel.getAddressRefusal().contains(c.says))
                << c.label << ": " << running.channel.getAddressRefusal();
            EXPECT_EQ(handOver(folder, { "/a/b.qarnlib" }), Delivery::taken) << c.label;
            // Nothing was made in what has the name, nor where it leads.
            if (planted.isDirectory())
                EXPECT_TRUE(planted.findChildFiles(juce::File::findFilesAndDirectories, false, "*").isEmpty())
                    << c.label;
            EXPECT_TRUE(elsewhere.getFolder().findChildFiles(juce::File::findFilesAndDirectories, false, "*").isEmpty())
                << c.label;
        }
    }
}

// The instance goes (its quit has come to the channel's end) while launches
// are connected whose command lines it has not read yet, some of them
// accepted, some still waiting in the socket's backlog: each of them is
// told that the instance is ending, none is left without an answer, and
// none is handled.
TEST(SingleInstanceChannel, EveryConnectionMadeBeforeTheInstanceGoesIsToldItIsEnding)
{
    testsupport::TemporaryFolder folder;
    auto running = std::make_unique<ListeningInstance>(folder.getFolder());
    ASSERT_TRUE(running->listening);
    const auto handled = running->handled;
    const auto address = platform::singleInstanceAddressFor(folder.getFolder());
    const auto commandLine = platform::encodeHandOver({ "/a/left.qarnlib" });
    ASSERT_TRUE(commandLine.has_value());
    const auto firstHalf = commandLine->substr(0, commandLine->size() / 2);
    const auto secondHalf = commandLine->substr(firstHalf.size());

    // Accepted, with half a command line each: connections are accepted in
    // the order they come, so a hand-over answered after them shows that
    // the instance has accepted them all. They fill all its places but one.
    std::vector<int> accepted;
    for (int i = 0; i < SingleInstanceChannel::maxConnections - 1; ++i)
    {
        accepted.push_back(connectSilently(address));
        ASSERT_GE(accepted.back(), 0);
        sendAll(accepted.back(), firstHalf);
    }
    ASSERT_EQ(handOver(folder.getFolder(), { "/a/before.qarnlib" }), Delivery::taken);
    ASSERT_EQ(running->received.size(), 1u);

    // Whole command lines with one place left: one of these is accepted,
    // the others wait in the backlog.
    std::vector<int> waiting;
    for (int i = 0; i < 4; ++i)
    {
        waiting.push_back(connectSilently(address));
        ASSERT_GE(waiting.back(), 0);
        sendAll(waiting.back(), *commandLine);
        ::shutdown(waiting.back(), SHUT_WR);
    }

    auto going = std::async(std::launch::async, [&running] { running.reset(); });
    // It is going once it refuses new connections; the accepted launches
    // send the rest of their command lines only then.
    for (int waited = 0; waited < 10000 && !refusesConnections(address); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (const int fd : accepted)
    {
        sendAll(fd, secondHalf);
        ::shutdown(fd, SHUT_WR);
    }

    for (size_t i = 0; i < accepted.size(); ++i)
        EXPECT_EQ(answerOn(accepted[i]), 'E') << "accepted connection " << i;
    for (size_t i = 0; i < waiting.size(); ++i)
        EXPECT_EQ(answerOn(waiting[i]), 'E') << "waiting connection " << i;
    going.get();
    testsupport::pumpMessages(100); // nothing of theirs is handled afterwards (the instance is gone)
    EXPECT_EQ(*handled, std::vector<juce::StringArray> { { "/a/before.qarnlib" } });

    for (const int fd : accepted)
        ::close(fd);
    for (const int fd : waiting)
        ::close(fd);
}

// The instance that held the lock when a launch began goes before it
// answers: before it listened, or after it closed the launch's connection
// without a word (as the socket of an instance that just quit does). The
// launch hears that it is ending, not that it did not answer; an instance
// that closes the connection but still listens did not answer.
TEST(SingleInstanceChannel, ALaunchWhoseInstanceGoesMeanwhileHearsItIsEnding)
{
    enum Script
    {
        goesBeforeListening,
        closesUnansweredThenGoes,
        closesUnansweredAndStays
    };
    const struct
    {
        const char* label;
        Script script;
        Delivery heard;
    } cases[] = {
        { "goes before it listens", goesBeforeListening, Delivery::ending },
        { "closes the connection unanswered, then goes", closesUnansweredThenGoes, Delivery::ending },
        { "closes the connection unanswered and still listens", closesUnansweredAndStays, Delivery::noAnswer },
    };
    for (const auto& c : cases)
    {
        testsupport::TemporaryFolder folder;
        ScriptedInstance running(folder.getFolder());
        ASSERT_TRUE(running.listening) << c.label;
        if (c.script == goesBeforeListening)
            running.stopListening();
        SingleInstanceChannel launch(folder.getFolder());
        ASSERT_FALSE(launch.isRunningInstance());
        // Far longer than the test takes: a launch that waits it out fails.
        auto delivery = std::async(std::launch::async,
                                   [&launch] { return launch.sendToRunningInstance({ "/a/b.qarnlib" }, 20000); });

        switch (c.script)
        {
            case goesBeforeListening:
                running.releaseLock();
                break;
            case closesUnansweredThenGoes:
                ASSERT_TRUE(running.takeConnection()) << c.label;
                running.stopListening();
                running.releaseLock();
                running.closeConnectionUnanswered();
                break;
            case closesUnansweredAndStays:
                ASSERT_TRUE(running.takeConnection()) << c.label;
                running.closeConnectionUnanswered();
                ASSERT_TRUE(running.takeConnection()) << c.label; // the launch's second look
                break;
        }
        ASSERT_EQ(delivery.wait_for(std::chrono::seconds(10)), std::future_status::ready) << c.label;
        EXPECT_EQ(delivery.get(), c.heard) << c.label;
    }
}

// Helper (run only by the test above, in its own process).
TEST(SingleInstanceChannelHelper, DISABLED_StopTheLoopThenHandOver)
{
    testsupport::TemporaryFolder folder;
    ListeningInstance running(folder.getFolder());
    ASSERT_TRUE(running.listening);
    bool asked = false;
    running.readiness = [&] {
        asked = true;
        return Readiness::takes;
    };

    juce::MessageManager::getInstance()->stopDispatchLoop();
    EXPECT_EQ(SingleInstanceChannel(folder.getFolder()).sendToRunningInstance({ "/a/after.qarnlib" }),
              Delivery::ending);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(running.received.empty());
}
} // namespace
