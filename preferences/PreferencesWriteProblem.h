#pragma once

#include <juce_core/juce_core.h>

#include "file/WriteError.h"

namespace x58316_preferences
{
// What keeps the settings of a run from being written to the preferences
// file, in terms the user can act on.
struct PreferencesWriteProblem
{
    enum class Kind
    {
        none,
        readOnlyFile,       // a file without any write permission, which no save replaces
        notAFile,           // a folder, a FIFO or a device has the file's name
        othersFile,         // the user may neither write the file nor replace it in its folder
        folderNotWritable,  // the user may not make a file in its folder, which every save does
        refusedBySystem,    // the system refuses for another reason than permissions (systemReason)
        unreadableFileKept, // the file could not be read nor copied aside: it is the only copy and stays
        saveFailed,         // a save failed for a reason that cannot be told beforehand
    };

    Kind kind = Kind::none;
    // The file concerned: for a check, the one its links lead to.
    juce::File file;
    // For refusedBySystem: the system's words (a read-only file system, a
    // folder that is missing).
    juce::String systemReason;
    // For a failed save: what the save said.
    file::WriteError writeError = file::WriteError::noError;
};

// What keeps this user's saves from writing the file, told without writing
// anything: none when the user may write the file, or create or replace it
// in its folder. Links are followed to the file they lead to, as a save
// follows them. It tells what can be known beforehand; a save may still fail
// for other reasons (a full disk).
PreferencesWriteProblem findPreferencesWriteProblem(const juce::File& file);
} // namespace x58316_preferences
