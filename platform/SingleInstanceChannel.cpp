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

// Whether nobody holds the lock file at path: the instance that held it has
// ended. The lock is taken shared and given back at once; a file that cannot
// be opened tells nothing.
bool lockIsFree(const juce::String& path)
{
    const int fd = ::open(path.toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    ::close(fd);
    return free;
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
    if (isThreadRunning())
    {
        // From here on the kernel refuses new connections, and those made
        // before stay to be accepted: the thread answers each of them before
        // it ends, so that no launch that reached the instance is left
        // without a word.
        ::shutdown(listeningSocket, SHUT_RD);
        closing.store(true);
        waitForThreadToExit(closingReadTimeoutMs + 1000);
    }
    stopThread(2000);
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

    const auto lockPath = folder.getChildFile(lockFileName).getFullPathName();
    const auto connectTime = static_cast<juce::uint32>(juce::jmax(0, connectTimeoutMs));
    auto connectDeadline = now() + connectTime;
    bool closedUnanswered = false;
    for (;;)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return Delivery::noAnswer;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0)
        {
            ::close(fd);
            // The instance held the lock when this launch began: without it,
            // it has quit.
            if (lockIsFree(lockPath))
                return Delivery::ending;
            if (hasPassed(connectDeadline))
                return Delivery::noAnswer;
            juce::Thread::sleep(50); // the running instance may still be starting, or be quitting
            continue;
        }
        // It still listens, yet it closed the last connection unanswered:
        // it did not take the command line, and would not now.
        if (closedUnanswered)
        {
            ::close(fd);
            return Delivery::noAnswer;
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
                if (ready > 0)
                {
                    const auto received = ::recv(fd, &answer, 1, 0);
                    if (received == 1)
                        result = answer == takenAnswer        ? Delivery::taken
                                 : answer == dialogOpenAnswer ? Delivery::dialogOpen
                                 : answer == endingAnswer     ? Delivery::ending
                                                              : Delivery::noAnswer;
                    else
                        closedUnanswered = true;
                }
                break;
            }
        }
        ::close(fd);
        if (!closedUnanswered)
            return result;
        // A second look: an instance that has just quit no longer listens.
        connectDeadline = now() + connectTime;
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
    bool closingSeen = false;
    while (!threadShouldExit())
    {
        if (!closingSeen && closing.load())
        {
            closingSeen = true;
            startClosing();
        }
        if (closingSeen && connections.empty())
            return;

        std::vector<pollfd> waits;
        const bool roomForMore = !closingSeen && connections.size() < static_cast<size_t>(maxConnections);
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

bool SingleInstanceChannel::acceptConnection()
{
    const int fd = ::accept4(listeningSocket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return errno == EINTR || errno == ECONNABORTED;
    if (!peerIsSameUser(fd))
    {
        ::close(fd);
        return true;
    }
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    connection->deadline = now() + static_cast<juce::uint32>(readTimeoutMs);
    connections.push_back(std::move(connection));
    return true;
}

void SingleInstanceChannel::startClosing()
{
    // The backlog is complete: the kernel queues no connection once the
    // socket is shut for reading. It is bounded by the listen backlog.
    while (acceptConnection())
    {
    }
    const auto limit = now() + static_cast<juce::uint32>(closingReadTimeoutMs);
    for (const auto& connection : connections)
        if (connection->verdict == nullptr && static_cast<juce::int32>(connection->deadline - limit) > 0)
            connection->deadline = limit;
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
    if (closing.load())
    {
        connection.verdict->store(refusedForEnding);
        return true;
    }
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
        // The instance is going: no message will decide any more.
        if (closing.load())
            connection.verdict->compare_exchange_strong(state, refusedForEnding);
        else if (!hasPassed(connection.deadline))
            return true;
        // Late: unless the message thread decides in this very moment, the
        // command line is dropped and the sender hears nothing.
        else if (connection.verdict->compare_exchange_strong(state, abandoned))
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
