#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "file/WriteError.h"

namespace file::saving
{
// The bytes a file held before it is written over, kept in a copy of the
// saver's own beside it, readable by the saver alone (0600, whatever the
// folder gives new files), until the new bytes are on the disk. Its name is
// the file's with ".previous" added (".previous-2" and on when that is
// taken; "szo-previous-" and a number when that would be longer than the
// folder's file system takes); it never takes the place of anything nor is
// made through a link. A save that is killed leaves it for the user.
class PreviousContentsCopy
{
public:
    // Makes the copy in the folder and fills it with the open file's bytes,
    // read in pieces, then syncs it and its name. Null, with nothing left
    // beside the file and the file untouched, when that fails: error is
    // openFile when no copy can be created there, writeData when it cannot
    // be filled (a full disk).
    static std::unique_ptr<PreviousContentsCopy> keep(int folder, const std::string& fileName, int file,
                                                      WriteError& error);

    // Closes the copy; it stays unless removed.
    ~PreviousContentsCopy();

    // Writes the kept bytes back over the open file, cuts it to their length
    // and syncs it: false when any of that fails.
    bool putBackInto(int file) const;

    // Removes the copy from the folder, unless its name now names another
    // file.
    void remove();

    const std::string& getName() const noexcept { return name; }

    PreviousContentsCopy(const PreviousContentsCopy&) = delete;
    PreviousContentsCopy& operator=(const PreviousContentsCopy&) = delete;

private:
    PreviousContentsCopy(int folder, int fd, std::string name);

    const int folder;
    const int fd;
    const std::string name;
    off_t size = 0;
};
} // namespace file::saving
