// A libFuzzer target for one reader; SZO_FUZZ_TARGET names it (see
// fuzz/FuzzTargets.h). Built only with -DSZO_BUILD_FUZZERS=ON and clang.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dirent.h>
#include <ftw.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fuzz/FuzzTargets.h"

namespace
{
// Each process's folder is "/tmp/szo-fuzz-<its process id>-XXXXXX".
const char folderPrefix[] = "szo-fuzz-";
char ownFolder[64] = {};

int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    std::remove(path);
    return 0;
}

void removeFolder(const char* path)
{
    nftw(path, removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// Removes this user's folders of processes that have ended without removing
// their own: libFuzzer ends a process through _Exit, which skips atexit, on
// a crash and on a time-out (which -fork=N ignores and goes on after, so
// there would be one folder per time-out).
void removeFoldersOfEndedProcesses()
{
    DIR* temporary = opendir("/tmp");
    if (temporary == nullptr)
        return;
    const size_t prefixLength = std::strlen(folderPrefix);
    while (const auto* entry = readdir(temporary))
    {
        if (std::strncmp(entry->d_name, folderPrefix, prefixLength) != 0)
            continue;
        char* end = nullptr;
        const long process = std::strtol(entry->d_name + prefixLength, &end, 10);
        if (end == entry->d_name + prefixLength || *end != '-' || process <= 0)
            continue;
        const std::string path = std::string("/tmp/") + entry->d_name;
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
            continue;
        if (kill((pid_t) process, 0) != 0 && errno == ESRCH)
            removeFolder(path.c_str());
    }
    closedir(temporary);
}

// libFuzzer ends a run through exit() after -runs=N and -max_total_time, in
// each child of -fork=N and in the parent that forks them, which then also
// removes the folders of children that timed out. Only plain system calls:
// the framework's objects may already be gone.
void removeFoldersAtTheEnd()
{
    removeFolder(ownFolder);
    removeFoldersOfEndedProcesses();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The preferences and the preset store go into a folder of their own,
    // never the user's, removed when the process ends.
    removeFoldersOfEndedProcesses();
    std::snprintf(ownFolder, sizeof(ownFolder), "/tmp/%s%d-XXXXXX", folderPrefix, (int) getpid());
    if (mkdtemp(ownFolder) == nullptr || std::atexit(removeFoldersAtTheEnd) != 0)
        std::abort();
    const juce::String home(ownFolder);
    setenv("HOME", home.toRawUTF8(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").toRawUTF8(), 1);
    fuzztargets::setScratchFolder(juce::File(home).getChildFile("scratch"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto* target = fuzztargets::findTarget(SZO_FUZZ_TARGET);
    if (target == nullptr || !target->entryPoint(data, size))
        std::abort();
    return 0;
}
