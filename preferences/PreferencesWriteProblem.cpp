#include "preferences/PreferencesWriteProblem.h"

#include "platform/OutsideText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace x58316_preferences
{
namespace
{
using Kind = PreferencesWriteProblem::Kind;

// As many links as the system itself follows before it calls it a loop.
constexpr int mostLinksFollowed = 40;

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : path.substr(0, slash));
}

// The path at the end of the file's links (the path itself when it is no
// link; it need not exist), each relative link read from its own folder:
// the file a save writes. Nothing for a loop, a chain too long or a link
// whose target is not well-formed UTF-8, which a save does not follow.
std::optional<std::string> followLinks(std::string path)
{
    std::vector<char> buffer(4096);
    for (int followed = 0; followed <= mostLinksFollowed; ++followed)
    {
        const auto length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return path;
        if (length == 0 || (size_t) length >= buffer.size() || !platform::isStrictUtf8(buffer.data(), (size_t) length))
            return std::nullopt;
        const std::string linked(buffer.data(), (size_t) length);
        path = linked.front() == '/' ? linked : folderOf(path) + "/" + linked;
    }
    return std::nullopt;
}

// Whether this process may do that to the path, with the rights it acts
// with (its effective user, groups and capabilities), as the system decides
// for an open; errno's value when not.
bool mayAccess(const std::string& path, int mode, int& refusal)
{
    if (::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0)
        return true;
    refusal = errno;
    return false;
}

PreferencesWriteProblem problem(Kind kind, const std::string& path, int refusal = 0)
{
    PreferencesWriteProblem found;
    found.kind = kind;
    found.file = juce::File(platform::textFromOutsideBytes(path.c_str()));
    if (kind == Kind::refusedBySystem)
        found.systemReason = juce::String(std::generic_category().message(refusal));
    return found;
}

// A refusal for want of permission, or one of the system's other reasons.
PreferencesWriteProblem refusal(Kind forPermission, const std::string& path, int error)
{
    return problem(error == EACCES ? forPermission : Kind::refusedBySystem, path, error);
}

// Whether a new file may take the existing file's name in its folder: the
// user may write in the folder, and, where the folder is sticky, owns the
// file or the folder (or is root).
bool mayReplaceInFolder(const std::string& folder, const struct stat& existing)
{
    int ignored = 0;
    if (!mayAccess(folder, W_OK | X_OK, ignored))
        return false;
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0)
        return false;
    const auto user = ::geteuid();
    return (folderInfo.st_mode & S_ISVTX) == 0 || user == 0 || existing.st_uid == user || folderInfo.st_uid == user;
}
} // namespace

PreferencesWriteProblem findPreferencesWriteProblem(const juce::File& file)
{
    if (file == juce::File())
        return {};
    // Links a save does not follow are left to it, and it says so.
    const auto followed = followLinks(file.getFullPathName().toStdString());
    if (!followed)
        return {};
    const auto& path = *followed;
    const auto folder = folderOf(path);

    int error = 0;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
    {
        // A folder on the way that cannot be entered, or a file missing
        // where it may not be made.
        if (errno != ENOENT)
            return refusal(Kind::folderNotWritable, path, errno);
        if (!mayAccess(folder, W_OK | X_OK, error))
            return refusal(Kind::folderNotWritable, path, error);
        return {};
    }
    if (!S_ISREG(info.st_mode))
        return problem(Kind::notAFile, path);
    // No save replaces a file that nobody may write, whoever saves.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return problem(Kind::readOnlyFile, path);
    // A file the user may write is written, in place where a new file could
    // not be given its owner and group; else a new file may replace it.
    if (mayAccess(path, W_OK, error) || mayReplaceInFolder(folder, info))
        return {};
    return refusal(Kind::othersFile, path, error);
}
} // namespace x58316_preferences
