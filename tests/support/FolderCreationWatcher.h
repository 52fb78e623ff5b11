#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace testsupport
{
// Watches a folder from outside the test process, as another user's program
// would: a child process told by the kernel (inotify) of every file made,
// written, changed in mode or renamed into the folder, which looks at the
// file's mode at once. The kernel queues each event when it happens, so a
// file made in the folder is always reported, even one removed before the
// watcher could look at it. Ready when constructed.
//
// Given another user, the watcher is that user once it watches, and also
// tries to open each file for reading whenever it is told of it, as a
// neighbour waiting for a chance would.
class FolderCreationWatcher
{
public:
    struct OtherUser
    {
        uid_t user;
        gid_t group; // its only group
    };

    explicit FolderCreationWatcher(const juce::File& folder, std::optional<OtherUser> reader = std::nullopt);
    ~FolderCreationWatcher();

    // One name that appeared in the folder.
    struct Appearance
    {
        std::string name;
        bool modeSeen = false; // false: gone before the watcher looked
        mode_t widestMode = 0; // every permission bit it was ever seen with
        bool openedByReader = false; // the other user opened it at least once
    };

    // Everything that appeared since the construction, in order; ends the
    // watching.
    std::vector<Appearance> stop();

private:
    pid_t child = -1;
    int stopWriter = -1;
    int reportReader = -1;

    JUCE_DECLARE_NON_COPYABLE(FolderCreationWatcher)
};
} // namespace testsupport
