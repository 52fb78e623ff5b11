#include "platform/SingleInstanceChannel.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform
{
namespace
{
const char* const lockFileName = ".instance.lock";
constexpr int pollIntervalMs = 100;
constexpr int readTimeoutMs = 2000;

// The socket lives in the abstract namespace: no file to clean up after a
// crash, and no limit from a long folder path.
sockaddr_un makeAddress(const std::string& name, socklen_t& length)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    address.sun_path[0] = '\0';
    const auto count = std::min(name.size(), sizeof(address.sun_path) - 1);
    std::memcpy(address.sun_path + 1, name.data(), count);
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + count);
    return address;
}

bool isSameUser(int connection)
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
} // namespace

SingleInstanceChannel::SingleInstanceChannel(const juce::File& folderToUse)
    : juce::Thread("SingleInstanceChannel"), folder(folderToUse)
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
    if (listeningSocket >= 0)
        ::close(listeningSocket);
    if (lockFile >= 0)
        ::close(lockFile); // releases the lock
}

std::string SingleInstanceChannel::socketName() const
{
    const auto path = folder.getFullPathName();
    const auto digest = juce::String::toHexString(static_cast<juce::int64>(path.hashCode64()));
    return ("szo-instance-" + digest).toStdString();
}

bool SingleInstanceChannel::sendToRunningInstance(const juce::String& commandLine, int timeoutMs) const
{
    const auto bytes = commandLine.toStdString();
    if (bytes.size() > static_cast<size_t>(maxCommandLineBytes))
        return false;

    socklen_t length = 0;
    const auto address = makeAddress(socketName(), length);
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(juce::jmax(0, timeoutMs));

    for (;;)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0)
        {
            const bool sent = writeAll(fd, bytes.data(), bytes.size());
            ::shutdown(fd, SHUT_WR);
            // Wait for the running instance to close the connection: it has
            // then read the whole command line.
            char ignored = 0;
            pollfd waitForClose { fd, POLLIN, 0 };
            const bool closed = ::poll(&waitForClose, 1, readTimeoutMs) > 0 && ::recv(fd, &ignored, 1, 0) == 0;
            ::close(fd);
            return sent && closed;
        }
        ::close(fd);
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;
        juce::Thread::sleep(50); // the running instance may still be starting
    }
}

bool SingleInstanceChannel::startListening(CommandLineHandler handlerToUse)
{
    if (lockFile < 0 || listeningSocket >= 0)
        return false;

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    socklen_t length = 0;
    const auto address = makeAddress(socketName(), length);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(fd, 8) != 0)
    {
        ::close(fd);
        return false;
    }
    listeningSocket = fd;
    handler = std::move(handlerToUse);
    return startThread();
}

void SingleInstanceChannel::run()
{
    while (!threadShouldExit())
    {
        pollfd waitForClient { listeningSocket, POLLIN, 0 };
        if (::poll(&waitForClient, 1, pollIntervalMs) <= 0)
            continue;
        const int connection = ::accept4(listeningSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        if (isSameUser(connection))
            serve(connection);
        ::close(connection);
    }
}

void SingleInstanceChannel::serve(int connection)
{
    std::string received;
    char buffer[4096];
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(readTimeoutMs);

    while (!threadShouldExit())
    {
        const auto now = juce::Time::getMillisecondCounter();
        if (now >= deadline)
            return; // a client that never finishes is dropped
        pollfd waitForData { connection, POLLIN, 0 };
        if (::poll(&waitForData, 1, static_cast<int>(deadline - now)) <= 0)
            continue;
        const auto count = ::recv(connection, buffer, sizeof(buffer), 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return;
        if (count == 0)
            break;
        if (received.size() + static_cast<size_t>(count) > static_cast<size_t>(maxCommandLineBytes))
            return;
        received.append(buffer, static_cast<size_t>(count));
    }

    const auto commandLine = juce::String::fromUTF8(received.data(), static_cast<int>(received.size()));
    juce::MessageManager::callAsync([flag = alive, deliver = handler, commandLine] {
        if (flag->load() && deliver)
            deliver(commandLine);
    });
}
} // namespace platform
