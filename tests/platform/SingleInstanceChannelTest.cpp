#include <gtest/gtest.h>

#include <future>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SingleInstanceChannel.h"
#include "support/ForeignUserListener.h"
#include "support/HelperProcess.h"
#include "support/MessageLoop.h"
#include "support/ScopedEnvironment.h"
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
    }
    ::close(fd);
    return result;
}

int connectSilently(const platform::SingleInstanceAddress& address)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0 ? fd : -1;
}

class ListeningInstance
{
public:
    explicit ListeningInstance(const juce::File& folder) : channel(folder)
    {
        juce::String failure;
        listening = channel.isRunningInstance()
                    && channel.startListening([this] { return readiness(); },
                                              [this](const juce::StringArray& arguments) { received.push_back(arguments); },
                                              failure);
    }

    SingleInstanceChannel channel;
    bool listening = false;
    std::function<Readiness()> readiness = [] { return Readiness::takes; };
    std::vector<juce::StringArray> received;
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

    // The message thread is busy for the whole of the launch's wait.
    const auto delivery = SingleInstanceChannel(folder.getFolder()).sendToRunningInstance({ "/a/late.qarnlib" });
    EXPECT_EQ(delivery, Delivery::noAnswer);

    testsupport::pumpMessages(200); // the hand-over's message comes now
    EXPECT_TRUE(running.received.empty());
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

    // A runtime folder others may enter is not used.
    ::chmod(runtime.getFolder().getFullPathName().toRawUTF8(), 0755);
    EXPECT_TRUE(platform::singleInstanceAddressFor(folder.getFolder()).filePath.empty());
}

// Another user's process that took the address first: the running instance
// says it cannot listen, and a launch sends it nothing. Another user exists
// for the test only when it runs as root.
TEST(SingleInstanceChannel, AnotherUsersListenerGetsNoCommandLine)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";

    testsupport::TemporaryFolder folder;
    testsupport::ScopedEnvironment environment;
    environment.set("XDG_RUNTIME_DIR", nullptr); // the abstract name, which anybody can bind
    const auto address = platform::singleInstanceAddressFor(folder.getFolder());

    testsupport::ForeignUserListener squatter(address, 3000);
    ASSERT_TRUE(squatter.isListening());

    SingleInstanceChannel running(folder.getFolder());
    juce::String failure;
    EXPECT_FALSE(running.startListening([] { return Readiness::takes; }, [](const juce::StringArray&) {}, failure));
    EXPECT_TRUE(failure.isNotEmpty());

    EXPECT_EQ(SingleInstanceChannel(folder.getFolder()).sendToRunningInstance({ "/home/secret.qarnlib" }),
              Delivery::foreignListener);

    EXPECT_EQ(squatter.bytesReceived(), 0) << "bytes reached the other user";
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
