#include "support/ForeignUserListener.h"

#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport
{
namespace
{
constexpr uid_t nobody = 65534;

// In the child of a threaded process: system calls only.
[[noreturn]] void listenAsNobody(const platform::SingleInstanceAddress& address, int waitMs, int ready, int report,
                                 pid_t test)
{
    // Ends with the test, however it ends (a change of user clears the
    // request, so it comes after); the test's other descriptors, which
    // tell other processes that the test has ended, are not held here.
    if (::setuid(nobody) != 0 || ::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != test)
        ::_exit(2);
    for (int descriptor = STDERR_FILENO + 1; descriptor < 1024; ++descriptor)
        if (descriptor != ready && descriptor != report)
            ::close(descriptor);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0 || ::listen(fd, 4) != 0)
        ::_exit(3);
    const char one = 1;
    (void) ::write(ready, &one, 1);
    long total = 0;
    pollfd waitForClient { fd, POLLIN, 0 };
    if (::poll(&waitForClient, 1, waitMs) > 0)
    {
        const int connection = ::accept(fd, nullptr, nullptr);
        pollfd more { connection, POLLIN, 0 };
        char buffer[256];
        for (ssize_t count = 1; count > 0 && ::poll(&more, 1, 3000) > 0;)
            if ((count = ::recv(connection, buffer, sizeof(buffer), 0)) > 0)
                total += count;
    }
    (void) ::write(report, &total, sizeof(total));
    ::_exit(0);
}
} // namespace

ForeignUserListener::ForeignUserListener(const platform::SingleInstanceAddress& address, int waitMs)
{
    int readyPipe[2], reportPipe[2];
    if (::getuid() != 0 || ::pipe(readyPipe) != 0)
        return;
    if (::pipe(reportPipe) != 0)
    {
        ::close(readyPipe[0]);
        ::close(readyPipe[1]);
        return;
    }
    const pid_t test = ::getpid();
    process = ::fork();
    if (process == 0)
        listenAsNobody(address, waitMs, readyPipe[1], reportPipe[1], test);
    // Only the child holds the writing ends: a child that ends early is seen.
    ::close(readyPipe[1]);
    ::close(reportPipe[1]);
    char one = 0;
    listening = process > 0 && ::read(readyPipe[0], &one, 1) == 1;
    ::close(readyPipe[0]);
    report = reportPipe[0];
}

ForeignUserListener::~ForeignUserListener()
{
    bytesReceived();
}

long ForeignUserListener::bytesReceived()
{
    long total = -1;
    if (report >= 0)
    {
        if (::read(report, &total, sizeof(total)) != static_cast<ssize_t>(sizeof(total)))
            total = -1;
        ::close(report);
        report = -1;
    }
    if (process > 0)
    {
        ::waitpid(process, nullptr, 0);
        process = -1;
    }
    return total;
}
} // namespace testsupport
