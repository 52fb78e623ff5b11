#include "platform/SingleInstanceChannel.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cerrno>
#include <chrono>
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
constexpr int idlePollMs = 100;
// How long a start waits between its tries for a lock that launches only
// look at: they take it shared for a moment.
constexpr int lockRetryMs = 1;
constexpr int answerPollMs = 10;
// Sent at once when a command line has arrived whole: the instance is alive
// and the launch waits for the message thread's decision.
constexpr char arrivedAnswer = 'A';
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
// ended. The lock is taken shared and given back at once (a start meanwhile
// tries again); a file that cannot be opened tells nothing.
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

// A launch waits this much longer than the instance gives its message
// thread: the instance, which closes the connection when its time is up,
// speaks last, even on a slow machine.
constexpr int answerMarginMs = 5000;
// How long a launch looks again for an instance that closed its connection
// unanswered: one that has quit lets its lock go at once.
constexpr int secondLookMs = 3000;

enum class Reply
{
    byte,   // one byte came
    closed, // the connection was closed without one
    none    // nothing came by the deadline
};

Reply readReply(int fd, juce::uint32 deadline, char& byte)
{
    for (;;)
    {
        const auto remaining = static_cast<juce::int32>(deadline - now());
        pollfd waitForAnswer { fd, POLLIN, 0 };
        const int ready = ::poll(&waitForAnswer, 1, juce::jmax(0, remaining));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return Reply::none;
        const auto received = ::recv(fd, &byte, 1, 0);
        if (received < 0 && errno == EINTR)
            continue;
        return received == 1 ? Reply::byte : Reply::closed;
    }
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
    : juce::Thread("SingleInstanceChannel"), folder(folderToUse)
{
    const bool folderExists = folder.isDirectory() || folder.createDirectory();
    // The private place for the socket is made in the folder.
    address = singleInstanceAddressFor(folder);
    if (!folderExists)
        return;

    lockAttempted = true;
    const auto lockPath = folder.getChildFile(SingleInstanceChannel::lockFileName).getFullPathName();
    const int fd = ::open(lockPath.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        lockAttempted = false;
        return;
    }
    const auto givenUpAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(lockLookTimeoutMs);
    for (;;)
    {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        {
            lockFile = fd;
            return;
        }
        if (errno != EWOULDBLOCK)
        {
            lockAttempted = false;
            break;
        }
        // Held by a running instance, or shared for a moment only by
        // launches that look whether one runs: those let it go at once,
        // however many there are, unless the machine holds them still.
        if (std::chrono::steady_clock::now() >= givenUpAt || ::flock(fd, LOCK_SH | LOCK_NB) != 0)
            break;
        ::flock(fd, LOCK_UN);
        juce::Thread::sleep(lockRetryMs);
    }
    ::close(fd);
}

SingleInstanceChannel::~SingleInstanceChannel()
{
    stopListening();
    if (lockFile >= 0)
        ::close(lockFile); // releases the lock
}

void SingleInstanceChannel::stopListening()
{
    if (listeningSocket < 0)
        return;
    // No message decides from here on, and whatever is read from now is
    // refused as ending; only then does the kernel refuse new connections,
    // while those made before stay to be accepted: each of them is answered
    // before the socket closes, so that no launch that reached the instance
    // is left without a word.
    alive->store(false);
    closing.store(true);
    ::shutdown(listeningSocket, SHUT_RD);
    if (isThreadRunning())
        waitForThreadToExit(closingReadTimeoutMs + 1000);
    else
        serve(); // the instance ends before it started answering
    stopThread(2000);
    ::close(listeningSocket);
    listeningSocket = -1;
    if (ownsSocketFile)
        ::unlink(address.filePath.c_str());
    ownsSocketFile = false;
}

bool SingleInstanceChannel::instanceRuns(const juce::File& folder)
{
    const auto lockPath = folder.getChildFile(SingleInstanceChannel::lockFileName).getFullPathName();
    const int fd = ::open(lockPath.toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

SingleInstanceChannel::Delivery SingleInstanceChannel::sendToRunningInstance(const juce::StringArray& arguments,
                                                                              int waitForInstanceMs) const
{
    const auto message = encodeHandOver(arguments);
    if (!message)
        return Delivery::tooLong;
    const auto& bytes = *message;

    const auto lockPath = folder.getChildFile(SingleInstanceChannel::lockFileName).getFullPathName();
    // Until the instance has taken in the command line: it may not listen
    // yet, or not accept yet, while it starts.
    auto takenInBy = now() + static_cast<juce::uint32>(juce::jmax(0, waitForInstanceMs));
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
            if (hasPassed(takenInBy))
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
            char answer = 0;
            auto reply = readReply(fd, takenInBy, answer);
            // Arrived: the instance lives, and drops the command line unless
            // its message thread decides within its time; it closes the
            // connection then, so that this wait ends with its word.
            if (reply == Reply::byte && answer == arrivedAnswer)
                reply = readReply(fd, now() + static_cast<juce::uint32>(answerTimeoutMs + answerMarginMs), answer);
            if (reply == Reply::byte)
                result = answer == takenAnswer        ? Delivery::taken
                         : answer == dialogOpenAnswer ? Delivery::dialogOpen
                         : answer == endingAnswer     ? Delivery::ending
                                                      : Delivery::noAnswer;
            closedUnanswered = reply == Reply::closed;
        }
        ::close(fd);
        if (!closedUnanswered)
            return result;
        // A second look: an instance that has just quit no longer listens.
        takenInBy = now() + static_cast<juce::uint32>(secondLookMs);
    }
}

bool SingleInstanceChannel::listen(juce::String& failure)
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
    return true;
}

bool SingleInstanceChannel::startAnswering(ReadinessCheck readinessToUse, CommandLineHandler handlerToUse,
                                           juce::String& failure)
{
    if (listeningSocket < 0 || closing.load() || isThreadRunning())
    {
        failure = "this instance does not listen";
        return false;
    }
    readiness = std::move(readinessToUse);
    handler = std::move(handlerToUse);
    if (!startThread())
    {
        failure = "the listening thread did not start";
        return false;
    }
    return true;
}

bool SingleInstanceChannel::startListening(ReadinessCheck readinessToUse, CommandLineHandler handlerToUse,
                                           juce::String& failure)
{
    return listen(failure) && startAnswering(std::move(readinessToUse), std::move(handlerToUse), failure);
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
    serve();
}

void SingleInstanceChannel::serve()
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
            // While the message thread decides, only the sender's hang-up
            // is watched for (it is always reported).
            waits.push_back({ connection->fd, static_cast<short>(reading ? POLLIN : 0), 0 });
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
                                                            : answer(connection, readable);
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
    if (closing.load())
    {
        connection.verdict->store(refusedForEnding);
        return true;
    }
    // The sender learns at once that a live instance has its command line,
    // and waits for the message thread as long as that may take. One that
    // has gone already is not answered, nor its command line handled.
    if (!writeAll(connection.fd, &arrivedAnswer, 1))
        return false;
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

bool SingleInstanceChannel::answer(Connection& connection, bool senderGone)
{
    int state = connection.verdict->load();
    if (state == pending)
    {
        // Nobody waits for the answer: unless the message thread decides in
        // this very moment, the command line is dropped.
        if (senderGone)
        {
            connection.verdict->compare_exchange_strong(state, abandoned);
            return false;
        }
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
