#include "preferences/PreferencesWriteProblem.h"

#include "file/ReplacementRules.h"
#include "platform/FileNameResolution.h"
#include "platform/OutsideText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

namespace x58316_preferences
{
namespace
{
using Kind = PreferencesWriteProblem::Kind;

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

// Whether a save may put its bytes there although the user may not write
// the file itself, as a save does: by a new file in its place, where the
// user may give it the file's owner, or where everybody may read it, so that
// a new file of the user's own lets nobody new read it; never in a sticky
// folder where only the file's or the folder's owner may replace it.
bool mayReplace(const struct stat& folder, const struct stat& existing)
{
    return !file::isStickyFolderFileOfAnother(folder, existing, false)
           && (file::mayGiveTheFileItsOwner(existing) || file::everybodyMayRead(existing, false));
}
} // namespace

PreferencesWriteProblem findPreferencesWriteProblem(const juce::File& file)
{
    if (file == juce::File())
        return {};
    // Links a save does not follow are left to it, and it says so.
    const auto followed = platform::fileLinksLeadTo(file);
    if (!followed)
        return {};
    const auto path = followed->getFullPathName().toStdString();
    const auto folder = followed->getParentDirectory().getFullPathName().toStdString();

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
    // Every save makes a file beside it: the new file renamed over it, or
    // the copy of its old bytes kept while it is written in place.
    if (!mayAccess(folder, W_OK | X_OK, error))
        return refusal(Kind::folderNotWritable, path, error);
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0)
        return refusal(Kind::folderNotWritable, path, errno);
    if (file::isStickyFolderFileOfAnother(folderInfo, info, true))
        return problem(Kind::othersFile, path);
    // A file the user may write is written, in place where a new file could
    // not be given its owner and group; else a new file may replace it.
    if (mayAccess(path, W_OK, error) || mayReplace(folderInfo, info))
        return {};
    return refusal(Kind::othersFile, path, error);
}
} // namespace x58316_preferences
