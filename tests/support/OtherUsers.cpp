/*
 * Lets a root test process act as another user. A forked child or a single thread switches
 * credentials through raw system calls, optionally with chosen calls refused by a seccomp filter,
 * while the rest stays root. Access lists are read and set by running getfacl and setfacl.
 */
#include "support/OtherUsers.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <thread>

#include <gtest/gtest.h>

#include "support/ExternalTools.h"

namespace testsupport
{
bool userMayRead(const juce::File& file, uid_t user, gid_t group)
{
    // Converted before the fork, so the child only makes system calls.
    const std::string path = file.getFullPathName().toStdString();
    const pid_t child = ::fork();
    if (child == 0)
    {
        // In the child of a threaded process: system calls only.
        const gid_t groups[] = { group };
        // Groups and group ID change first, because once the user ID is no longer root they cannot
        // be changed; exit status 2 means the child could not become the user.
        if (::syscall(SYS_setgroups, 1, groups) != 0 || ::syscall(SYS_setresgid, group, group, group) != 0
            || ::syscall(SYS_setresuid, user, user, user) != 0)
            ::_exit(2);
        // O_NONBLOCK keeps the open of a FIFO with no writer from waiting.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        ::_exit(fd >= 0 ? 0 : 1);
    }
    int status = 0;
    // A fork failure, a signal or status 2 counts as a failed question, not as a refusal.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 2)
    {
        ADD_FAILURE() << "could not ask user " << user << " whether it may read " << path;
        return false;
    }
    return WEXITSTATUS(status) == 0;
}

namespace
{
// Refuses the calls on the calling thread only (a filter is the thread's
// unless it is asked to be the whole process's).
bool refuseCalls(const std::vector<long>& calls, int refusal)
{
    if (calls.empty())
        return true;
    std::vector<sock_filter> program;
    // Loads the call number; each refused call adds a compare and a return, so two calls make 6
    // instructions ending in allow.
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)));
    for (const auto call : calls)
    {
        // When equal, fall through to the return; otherwise skip it.
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, (unsigned) call, 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ((unsigned) refusal & SECCOMP_RET_DATA)));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter { (unsigned short) program.size(), program.data() };
    // No new privileges must be set to install a filter, since the thread is no longer root here.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}
} // namespace

bool runOnThreadAs(uid_t user, const std::vector<gid_t>& groups, const std::vector<long>& refusedCalls, int refusal,
                   const std::function<void()>& work)
{
    bool became = false;
    std::thread thread([&] {
        // With no groups, the user's ID serves as the group and setgroups clears the supplementary
        // list; && stops at the first failure, so the work never runs half-switched.
        const gid_t group = groups.empty() ? (gid_t) user : groups.front();
        became = ::syscall(SYS_setgroups, groups.size(), groups.data()) == 0
                 && ::syscall(SYS_setresgid, group, group, group) == 0
                 && ::syscall(SYS_setresuid, user, user, user) == 0 && refuseCalls(refusedCalls, refusal);
        if (became)
            work();
    });
    thread.join();
    return became;
}

ThreadActingAs::ThreadActingAs(uid_t user, const std::vector<gid_t>& groups)
{
    // Only this thread's credentials change: the system is asked directly.
    previousGroup = ::getegid();
    const auto count = ::getgroups(0, nullptr);
    // Calling getgroups with 0 only counts; on failure nothing has changed and acting stays false.
    previousGroups.resize(count > 0 ? (size_t) count : 0);
    if (count < 0 || ::getgroups(count, previousGroups.data()) != count)
        return;
    const gid_t group = groups.empty() ? (gid_t) user : groups.front();
    acting = ::syscall(SYS_setgroups, groups.size(), groups.data()) == 0
             && ::syscall(SYS_setresgid, group, group, group) == 0
             && ::syscall(SYS_setresuid, user, user, 0) == 0;
    EXPECT_TRUE(acting) << "this thread could not act as user " << user;
}

ThreadActingAs::~ThreadActingAs()
{
    // Root comes back first, because only root may then restore the group and groups.
    const bool back = ::syscall(SYS_setresuid, 0, 0, 0) == 0
                      && ::syscall(SYS_setresgid, previousGroup, previousGroup, previousGroup) == 0
                      && ::syscall(SYS_setgroups, previousGroups.size(), previousGroups.data()) == 0;
    EXPECT_TRUE(back) << "this thread could not be root again";
}

juce::String accessOf(const juce::File& file)
{
    const auto run = runTool({ "getfacl", "--absolute-names", file.getFullPathName() });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The first line names the file.
    return run.output.fromFirstOccurrenceOf("\n", false, false);
}

bool setAccessList(const juce::StringArray& arguments, const juce::File& file)
{
    auto commandLine = arguments;
    // Arguments { "-m", "u:1000:r" } run setfacl -m u:1000:r followed by the path.
    commandLine.insert(0, "setfacl");
    commandLine.add(file.getFullPathName());
    const auto run = runTool(commandLine);
    EXPECT_EQ(run.exitCode, 0) << commandLine.joinIntoString(" ") << ": " << run.output;
    return run.exitCode == 0;
}
} // namespace testsupport
