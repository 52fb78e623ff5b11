#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace testsupport
{
// Another user exists for a test only when it runs as root: these need it.

// Whether the user, with that one group, may open the file for reading;
// asked from a child process that is that user.
bool userMayRead(const juce::File& file, uid_t user, gid_t group);

// Runs the work on a thread of its own that acts as the user with those
// groups, with none of root's powers left: the kernel keeps credentials per
// thread (the C library's calls would change every thread's, so the system
// is asked directly), and the rest of the process stays root. The system
// calls listed are refused on that thread with the error, as a file system
// or a system that does not allow them refuses them. False, with the work
// not done, when the thread could not become the user.
bool runOnThreadAs(uid_t user, const std::vector<gid_t>& groups, const std::vector<long>& refusedCalls, int refusal,
                   const std::function<void()>& work);

// Makes the calling thread act as the user with those groups until this
// goes, with none of root's powers meanwhile; then it is root again with
// the groups it had. For work that must run on a given thread (the message
// thread showing what a save says); runOnThreadAs suits everything else.
// The thread keeps root as its saved user ID, which is how it comes back.
class ThreadActingAs
{
public:
    ThreadActingAs(uid_t user, const std::vector<gid_t>& groups);
    ~ThreadActingAs();

    bool isActing() const noexcept { return acting; }

    ThreadActingAs(const ThreadActingAs&) = delete;
    ThreadActingAs& operator=(const ThreadActingAs&) = delete;

private:
    std::vector<gid_t> previousGroups;
    gid_t previousGroup = 0;
    bool acting = false;
};

// The file's owner, group, mode bits and access list as getfacl tells them.
juce::String accessOf(const juce::File& file);

// Runs setfacl with the arguments and the file; false when it failed.
bool setAccessList(const juce::StringArray& arguments, const juce::File& file);
} // namespace testsupport
