/*
 * Reserves an X display number that no server uses and serves it with a socket that accepts
 * clients but never replies. The reservation creates the number's lock file holding this process
 * id, and gives the number back when a socket already answers for it. SilentDisplay binds the
 * number's socket file, keeps every accepted connection open in connections, and closes them on
 * destruction or on recoverTo. recoverTo replaces the socket file with a symlink to a working
 * display's socket.
 */
#include "support/SilentDisplay.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport
{
namespace
{
// Counts the number as taken when either form a client may try answers: the abstract socket, whose
// address starts with a NUL byte and has a length that counts it, or the socket file on disk.
bool anyoneListensAt(const std::string& socketPath)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, socketPath.data(), socketPath.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address),
                                   static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + socketPath.size()))
                         == 0;
    ::close(fd);
    return answers || ::access(socketPath.c_str(), F_OK) == 0;
}
} // namespace

ReservedDisplayNumber::ReservedDisplayNumber()
{
    // Far above the numbers the tests' own display servers pick.
    for (int candidate = 400; candidate < 700 && number < 0; ++candidate)
    {
        const auto lock = "/tmp/.X" + std::to_string(candidate) + "-lock";
        // O_EXCL fails when the lock file already exists, so a number another server or test holds
        // is skipped.
        const int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
        if (fd < 0)
            continue;
        // The form a display server writes: its process id in ten columns.
        char pid[16];
        // Pid 1234 gives "      1234\n", eleven bytes.
        const int length = std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(::getpid()));
        const bool written = ::write(fd, pid, static_cast<size_t>(length)) == length;
        ::close(fd);
        // A lock file alone proves nothing: a server may listen without one, so the lock is
        // removed again when a socket answers.
        if (written && !anyoneListensAt("/tmp/.X11-unix/X" + std::to_string(candidate)))
        {
            number = candidate;
            lockPath = lock;
        }
        else
        {
            ::unlink(lock.c_str());
        }
    }
}

ReservedDisplayNumber::~ReservedDisplayNumber()
{
    if (!lockPath.empty())
        ::unlink(lockPath.c_str());
}

SilentDisplay::SilentDisplay()
{
    if (!number.isReserved())
        return;
    ::mkdir("/tmp/.X11-unix", 01777);
    const auto path = number.getSocketPath();
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
        && ::listen(fd, 64) == 0)
    {
        listening = fd;
        madeSocketFile = true;
        return;
    }
    if (fd >= 0)
        ::close(fd);
}

SilentDisplay::~SilentDisplay()
{
    for (const int connection : connections)
        ::close(connection);
    if (listening >= 0)
        ::close(listening);
    if (madeSocketFile)
        ::unlink(number.getSocketPath().c_str());
}

bool SilentDisplay::recoverTo(const std::string& workingDisplay)
{
    if (listening < 0 || workingDisplay.size() < 2 || workingDisplay[0] != ':')
        return false;
    // The socket file becomes a link to the working display's: a client
    // finds no abstract socket for this number and follows the link. It is
    // in place before a held client hears the end of its connection.
    const auto path = number.getSocketPath();
    // ":5.0" gives "5"; for ":5" find returns npos, npos - 1 makes substr take the rest, also "5".
    const auto working = "/tmp/.X11-unix/X" + workingDisplay.substr(1, workingDisplay.find('.') - 1);
    ::close(listening);
    listening = -1;
    ::unlink(path.c_str());
    const bool linked = ::symlink(working.c_str(), path.c_str()) == 0;
    for (const int connection : connections)
        ::close(connection);
    // Cleared so the destructor does not close these descriptors a second time.
    connections.clear();
    return linked;
}

bool SilentDisplay::waitForConnection(int timeoutMs)
{
    pollfd waiting { listening, POLLIN, 0 };
    if (listening < 0 || ::poll(&waiting, 1, timeoutMs) != 1)
        return false;
    const int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0)
        return false;
    connections.push_back(connection);
    return true;
}
} // namespace testsupport
