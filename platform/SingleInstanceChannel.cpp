#include "platform/SingleInstanceChannel.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
const char* const lockFileName = ".instance.lock";
constexpr int idlePollMs = 100;
constexpr int answerPollMs = 10;
constexpr char takenAnswer = 'T';
constexpr char dialogOpenAnswer = 'R';
constexpr char endingAnswer = 'E';

// What became of a command line on its way to the message thread. Whoever
// moves it out of pending first decides: the message thread (taken or
// refused), the listening thread when the answer is late (abandoned), or
// whoever finds that the message thread will never decide (ending).
enum VerdictState
{
    pending,
    taken,
    refusedForDialog,
    refusedForEnding,
    abandoned
};

int verdictFor(SingleInstanceChannel::Readiness readiness)
{
    switch (readiness)
    {
        case SingleInstanceChannel::Readiness::takes: return taken;
        case SingleInstanceChannel::Readiness::dialogOpen: return refusedForDialog;
        case SingleInstanceChannel::Readiness::ending: return refusedForEnding;
    }
    return refusedForEnding;
}

bool peerIsSameUser(int connection)
{
    ucred credentials {};
    socklen_t size = sizeof(credentials);
    if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == getuid();
}

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const auto written = ::send(fd, data, size, MSG_NOSIGNAL);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

juce::uint32 now()
{
    return juce::Time::getMillisecondCounter();
}

bool hasPassed(juce::uint32 deadline)
{
    return static_cast<juce::int32>(now() - deadline) >= 0;
}
} // namespace

struct SingleInstanceChannel::Connection
{
    int fd = -1;
    juce::uint32 deadline = 0;
    std::string received;
    std::shared_ptr<std::atomic<int>> verdict; // set once the command line is whole

    ~Connection()
    {
        if (verdict != nullptr)
        {
            int expected = pending;
            verdict->compare_exchange_strong(expected, abandoned);
        }
        ::close(fd);
    }
};

SingleInstanceChannel::SingleInstanceChannel(const juce::File& folderToUse)
    : juce::Thread("SingleInstanceChannel"), folder(folderToUse), address(singleInstanceAddressFor(folderToUse))
{
    if (!folder.isDirectory() && !folder.createDirectory())
        return;

    lockAttempted = true;
    const auto lockPath = folder.getChildFile(lockFileName).getFullPathName();
    const int fd = ::open(lockPath.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        lockAttempted = false;
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
    {
        lockFile = fd;
        return;
    }
    const bool heldByAnother = (errno == EWOULDBLOCK);
    ::close(fd);
    if (!heldByAnother)
        lockAttempted = false;
}

SingleInstanceChannel::~SingleInstanceChannel()
{
    alive->store(false);
    signalThreadShouldExit();
    stopThread(2000);
    // The instance is going: a command line still waiting for the message
    // thread is told so, and one decided there gets its answer.
    for (const auto& connection : connections)
    {
        if (connection->verdict == nullptr)
            continue;
        int expected = pending;
        connection->verdict->compare_exchange_strong(expected, refusedForEnding);
        tellVerdict(*connection);
    }
    connections.clear();
    if (listeningSocket >= 0)
    {
        ::close(listeningSocket);
        if (ownsSocketFile)
            ::unlink(address.filePath.c_str());
    }
    if (lockFile >= 0)
        ::close(lockFile); // releases the lock
}

SingleInstanceChannel::Delivery SingleInstanceChannel::sendToRunningInstance(const juce::StringArray& arguments,
                                                                              int connectTimeoutMs) const
{
    const auto message = encodeHandOver(arguments);
    if (!message)
        return Delivery::tooLong;
    const auto& bytes = *message;

    const auto connectDeadline = now() + static_cast<juce::uint32>(juce::jmax(0, connectTimeoutMs));
    for (;;)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return Delivery::noAnswer;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0)
        {
            ::close(fd);
            if (hasPassed(connectDeadline))
                return Delivery::noAnswer;
            juce::Thread::sleep(50); // the running instance may still be starting
            continue;
        }

        // The listener's user is known from the connection itself: command
        // lines name the user's files and go to nobody else.
        if (!peerIsSameUser(fd))
        {
            ::close(fd);
            return Delivery::foreignListener;
        }

        auto result = Delivery::noAnswer;
        if (writeAll(fd, bytes.data(), bytes.size()) && ::shutdown(fd, SHUT_WR) == 0)
        {
            // Longer than the running instance may take from accepting the
            // connection to answering, so that an answer it gives arrives;
            // a command line it did not answer in its time is dropped there.
            const auto answerDeadline = now() + static_cast<juce::uint32>(readTimeoutMs + answerTimeoutMs + 1000);
            char answer = 0;
            for (;;)
            {
                const auto remaining = static_cast<juce::int32>(answerDeadline - now());
                pollfd waitForAnswer { fd, POLLIN, 0 };
                const int ready = ::poll(&waitForAnswer, 1, juce::jmax(0, remaining));
                if (ready < 0 && errno == EINTR)
                    continue;
                if (ready > 0 && ::recv(fd, &answer, 1, 0) == 1)
                    result = answer == takenAnswer        ? Delivery::taken
                             : answer == dialogOpenAnswer ? Delivery::dialogOpen
                             : answer == endingAnswer     ? Delivery::ending
                                                          : Delivery::noAnswer;
                break;
            }
        }
        ::close(fd);
        return result;
    }
}

bool SingleInstanceChannel::startListening(ReadinessCheck readinessToUse, CommandLineHandler handlerToUse,
                                           juce::String& failure)
{
    if (lockFile < 0 || listeningSocket >= 0)
    {
        failure = "this instance does not hold the preferences folder's lock";
        return false;
    }

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
    {
        failure = std::strerror(errno);
        return false;
    }
    // A socket file left by an instance that crashed: the lock says that no
    // instance uses it now.
    if (!address.filePath.empty())
        ::unlink(address.filePath.c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0
        || ::listen(fd, maxConnections) != 0)
    {
        failure = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (!address.filePath.empty())
    {
        ::chmod(address.filePath.c_str(), 0600);
        ownsSocketFile = true;
    }
    listeningSocket = fd;
    readiness = std::move(readinessToUse);
    handler = std::move(handlerToUse);
    if (!startThread())
    {
        failure = "the listening thread did not start";
        return false;
    }
    return true;
}

juce::String SingleInstanceChannel::describe(Delivery delivery, const juce::String& applicationName)
{
    switch (delivery)
    {
        case Delivery::taken:
            return {};
        case Delivery::dialogOpen:
            return applicationName + " is showing a dialog and did not take the command line. "
                                     "Close the dialog and try again.";
        case Delivery::ending:
            return applicationName + " is quitting and did not take the command line. "
                                     "Try again once it has quit.";
        case Delivery::noAnswer:
            return applicationName + " is already running but did not answer; the command line was not handed over.";
        case Delivery::foreignListener:
            return "Another user's process answers in place of the running " + applicationName
                   + "; the command line was not handed over.";
        case Delivery::tooLong:
            return "The command line is too long to hand over to the running " + applicationName + ".";
    }
    return {};
}

void SingleInstanceChannel::run()
{
    while (!threadShouldExit())
    {
        std::vector<pollfd> waits;
        const bool roomForMore = connections.size() < static_cast<size_t>(maxConnections);
        waits.push_back({ roomForMore ? listeningSocket : -1, POLLIN, 0 });
        bool answerAwaited = false;
        for (const auto& connection : connections)
        {
            const bool reading = connection->verdict == nullptr;
            answerAwaited = answerAwaited || !reading;
            waits.push_back({ reading ? connection->fd : -1, POLLIN, 0 });
        }

        const int ready = ::poll(waits.data(), waits.size(), answerAwaited ? answerPollMs : idlePollMs);
        if (ready < 0 && errno != EINTR)
            juce::Thread::sleep(idlePollMs);

        // Connections first, by their place in waits, then new ones.
        for (size_t i = connections.size(); i-- > 0;)
        {
            auto& connection = *connections[i];
            const bool readable = ready > 0 && (waits[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
            const bool keep = connection.verdict == nullptr ? (!readable || readFrom(connection)) && !hasPassed(connection.deadline)
                                                            : answer(connection);
            if (!keep)
                connections.erase(connections.begin() + static_cast<long>(i));
        }
        if (ready > 0 && (waits[0].revents & POLLIN) != 0)
            acceptConnection();
    }
}

void SingleInstanceChannel::acceptConnection()
{
    const int fd = ::accept4(listeningSocket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return;
    if (!peerIsSameUser(fd))
    {
        ::close(fd);
        return;
    }
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    connection->deadline = now() + static_cast<juce::uint32>(readTimeoutMs);
    connections.push_back(std::move(connection));
}

bool SingleInstanceChannel::readFrom(Connection& connection)
{
    char buffer[4096];
    for (;;)
    {
        const auto count = ::recv(connection.fd, buffer, sizeof(buffer), 0);
        if (count < 0)
            return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
        if (count == 0)
            break; // the whole command line
        if (connection.received.size() + static_cast<size_t>(count) > static_cast<size_t>(maxCommandLineBytes))
            return false;
        connection.received.append(buffer, static_cast<size_t>(count));
    }

    // The bytes are anybody's: only a well-formed list is handled, and
    // anything else is not answered.
    const auto arguments = decodeHandOver(connection.received.data(), connection.received.size());
    if (!arguments)
        return false;
    connection.received.clear();
    connection.verdict = std::make_shared<std::atomic<int>>(pending);
    connection.deadline = now() + static_cast<juce::uint32>(answerTimeoutMs);
    const bool posted = juce::MessageManager::callAsync(
        [flag = alive, verdict = connection.verdict, readinessNow = readiness, deliver = handler,
         arguments = *arguments] {
            if (!flag->load())
                return;
            const int decision = readinessNow == nullptr ? taken : verdictFor(readinessNow());
            int expected = pending;
            if (verdict->compare_exchange_strong(expected, decision) && decision == taken && deliver != nullptr)
                deliver(arguments);
        });
    // The framework refuses messages once its loop has been told to stop:
    // nothing will decide on the message thread, as the instance is ending.
    if (!posted)
    {
        int expected = pending;
        connection.verdict->compare_exchange_strong(expected, refusedForEnding);
    }
    return true;
}

bool SingleInstanceChannel::answer(Connection& connection)
{
    int state = connection.verdict->load();
    if (state == pending)
    {
        if (!hasPassed(connection.deadline))
            return true;
        // Late: unless the message thread decides in this very moment, the
        // command line is dropped and the sender hears nothing.
        if (connection.verdict->compare_exchange_strong(state, abandoned))
            return false;
    }
    tellVerdict(connection);
    return false;
}

void SingleInstanceChannel::tellVerdict(Connection& connection)
{
    switch (connection.verdict->load())
    {
        case taken: writeAll(connection.fd, &takenAnswer, 1); return;
        case refusedForDialog: writeAll(connection.fd, &dialogOpenAnswer, 1); return;
        case refusedForEnding: writeAll(connection.fd, &endingAnswer, 1); return;
        default: return;
    }
}
} // namespace platform
