/*
 * Forks a child that watches a folder with inotify, optionally becomes another user, and keeps one
 * record per name: whether the file could be examined, the union of permission bits seen, and
 * whether it could be opened. Three pipes connect it to the test: ready says the watch is in
 * place, stop ends it, and report carries a count and the fixed-size records back. The constructor
 * blocks until the child is ready, and stop() collects and decodes the report.
 */
#include "support/FolderCreationWatcher.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace testsupport
{
namespace
{
// What the child reports of one name, as plain bytes over a pipe.
struct Record
{
    // Fixed-size fields let the record travel as raw bytes over the pipe; NAME_MAX + 1 leaves room
    // for the terminating zero.
    char name[NAME_MAX + 1];
    int modeSeen;
    unsigned widestMode;
    int openedByReader;
};

// Names beyond this many get no record; -1 as a count marks a kernel queue overflow.
constexpr int maximumRecords = 256;
constexpr int overflowed = -1;

// Everything below runs in the forked child of a process that has other
// threads: system calls and plain memory only, nothing that allocates or
// takes a lock.
struct Watching
{
    int folder = -1;
    bool tryToOpen = false;
    Record records[maximumRecords];
    int count = 0;

    // Finds the record by linear search. A name without one gets a new record only from a create
    // or move-in event, so a change to a file that was there before the watch began is ignored.
    void look(const char* name, bool appeared)
    {
        int index = 0;
        while (index < count && std::strcmp(records[index].name, name) != 0)
            ++index;
        if (index == count)
        {
            if (!appeared || count == maximumRecords)
                return;
            std::memset(&records[index], 0, sizeof(Record));
            std::strncpy(records[index].name, name, NAME_MAX);
            ++count;
        }
        struct stat info {};
        // The link itself is examined, not its target. A file that is already gone changes
        // nothing, which leaves modeSeen at zero.
        if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0)
        {
            records[index].modeSeen = 1;
            // Bits accumulate: a file seen as 0600 and later as 0640 ends with 0640.
            records[index].widestMode |= (unsigned) (info.st_mode & 07777);
        }
        if (tryToOpen)
        {
            // O_NONBLOCK keeps the open from hanging on a FIFO, O_NOFOLLOW refuses symbolic links
            // and O_NOCTTY keeps a terminal from becoming the controlling one.
            const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (fd >= 0)
            {
                records[index].openedByReader = 1;
                ::close(fd);
            }
        }
    }

    // Every queued event; false when the kernel's queue overflowed.
    bool drain(int notify)
    {
        alignas(struct inotify_event) char buffer[64 * 1024];
        for (;;)
        {
            const auto length = ::read(notify, buffer, sizeof(buffer));
            if (length < 0 && errno == EINTR)
                continue;
            // On the nonblocking descriptor, an empty queue ends the drain as a success.
            if (length <= 0)
                return true;
            for (ssize_t offset = 0; offset < length;)
            {
                const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + offset);
                if ((event->mask & IN_Q_OVERFLOW) != 0)
                    return false;
                if (event->len > 0)
                    look(event->name, (event->mask & (IN_CREATE | IN_MOVED_TO)) != 0);
                // Each event is the fixed header plus len bytes of padded name.
                offset += (ssize_t) (sizeof(struct inotify_event) + event->len);
            }
        }
    }
};

// The child's state, in its own copy of this memory.
Watching watching;

// Retries short writes and EINTR until every byte is out; false on any other error or on a zero
// write.
bool writeAll(int fd, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        const auto written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= (size_t) written;
    }
    return true;
}

// The other user, with that one group, for good.
bool become(const FolderCreationWatcher::OtherUser& other)
{
    const gid_t groups[] = { other.group };
    return ::syscall(SYS_setgroups, 1, groups) == 0
           && ::syscall(SYS_setresgid, other.group, other.group, other.group) == 0
           && ::syscall(SYS_setresuid, other.user, other.user, other.user) == 0;
}

// The watch is added while the child is still the test's user, and only then does the child become
// the other user.
[[noreturn]] void watch(const char* path, const std::optional<FolderCreationWatcher::OtherUser>& reader, int ready,
                        int stop, int report)
{
    const int notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    watching.folder = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (notify < 0 || watching.folder < 0
        || ::inotify_add_watch(notify, path, IN_CREATE | IN_MOVED_TO | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE) < 0)
        ::_exit(1);
    if (reader && !become(*reader))
        ::_exit(1);
    watching.tryToOpen = reader.has_value();
    // The ready byte goes out only after the watch exists, so everything the test does after the
    // constructor returns is queued.
    if (!writeAll(ready, "r", 1))
        ::_exit(1);
    ::close(ready);

    bool complete = true;
    for (;;)
    {
        struct pollfd waits[2] = { { notify, POLLIN, 0 }, { stop, POLLIN, 0 } };
        // Poll waits without a timeout; the stop pipe becomes readable on the byte, and also when
        // the parent closes its end or dies.
        if (::poll(waits, 2, -1) < 0 && errno != EINTR)
            ::_exit(1);
        // Every event of what the test did before it said stop is queued.
        const bool stopping = waits[1].revents != 0;
        // An overflow in any drain marks the whole report incomplete, but draining goes on until
        // stop.
        complete = watching.drain(notify) && complete;
        if (stopping)
            break;
    }
    // The parent treats -1 as lost events, whatever bytes follow it.
    const int count = complete ? watching.count : overflowed;
    const bool sent = writeAll(report, &count, sizeof(count))
                      && writeAll(report, watching.records, sizeof(Record) * (size_t) watching.count);
    ::_exit(sent ? 0 : 1);
}
} // namespace

FolderCreationWatcher::FolderCreationWatcher(const juce::File& folder, std::optional<OtherUser> reader)
{
    const std::string path = folder.getFullPathName().toStdString();
    int ready[2], stop[2], report[2];
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(stop, O_CLOEXEC) != 0 || ::pipe2(report, O_CLOEXEC) != 0)
    {
        ADD_FAILURE() << "no pipes for the watcher";
        return;
    }
    // The child only runs watch, which ends in _exit, so it never returns into the test's code.
    child = ::fork();
    if (child == 0)
    {
        // A parent that dies closes the stop pipe, which ends the child too.
        ::close(ready[0]);
        ::close(stop[1]);
        ::close(report[0]);
        watch(path.c_str(), reader, ready[1], stop[0], report[1]);
    }
    ::close(ready[1]);
    ::close(stop[0]);
    ::close(report[1]);
    stopWriter = stop[1];
    reportReader = report[0];

    // If the child exits early, its end of the pipe closes and read returns 0 instead of blocking.
    char byte = 0;
    ssize_t got;
    do
        got = ::read(ready[0], &byte, 1);
    while (got < 0 && errno == EINTR);
    ::close(ready[0]);
    // A failed fork leaves child negative, so stop() and the destructor do nothing.
    if (child < 0 || got != 1)
        ADD_FAILURE() << "the watcher of " << path << " did not start";
}

FolderCreationWatcher::~FolderCreationWatcher()
{
    if (child > 0)
        stop();
}

std::vector<FolderCreationWatcher::Appearance> FolderCreationWatcher::stop()
{
    std::vector<Appearance> appearances;
    if (child <= 0)
        return appearances;
    // The byte and the close both wake the child's poll; the child then drains, sends its report
    // and exits.
    writeAll(stopWriter, "s", 1);
    ::close(stopWriter);

    std::string report;
    char buffer[4096];
    // End of file comes once the child has exited and its write end is closed.
    for (;;)
    {
        const auto got = ::read(reportReader, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        report.append(buffer, (size_t) got);
    }
    ::close(reportReader);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A second stop() or the destructor then does nothing.
    child = -1;

    int count = 0;
    if (report.size() < sizeof(count))
    {
        ADD_FAILURE() << "the watcher reported nothing";
        return appearances;
    }
    std::memcpy(&count, report.data(), sizeof(count));
    // The size must match exactly: three records need sizeof(int) plus three times sizeof(Record)
    // bytes, and anything else means the child failed partway.
    if (count == overflowed || report.size() != sizeof(count) + sizeof(Record) * (size_t) count)
    {
        ADD_FAILURE() << "the watcher lost events";
        return appearances;
    }
    for (int i = 0; i < count; ++i)
    {
        Record record;
        std::memcpy(&record, report.data() + sizeof(count) + sizeof(Record) * (size_t) i, sizeof(Record));
        appearances.push_back(
            { record.name, record.modeSeen != 0, (mode_t) record.widestMode, record.openedByReader != 0 });
    }
    return appearances;
}
} // namespace testsupport
