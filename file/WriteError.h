#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace file
{
// The result of every file writer, shown like a read error. The codes after
// writeData say why a save was refused where the user can act on it.
enum class WriteError : int32_t
{
    noError = 0,
    deleteFile = 1, // the target exists and cannot be replaced
    openFile = 2,   // no file can be created beside or at the target
    writeData = 3,  // building the file or writing it failed
    notWritableByUser = 4,   // another user's or group's file this user may not write, and replacing it
                             // would change who may read it
    onlyOwnerMayReplace = 5, // the folder (sticky, as /tmp) lets only the file's owner replace it
    notReadableByUser = 6,   // this user may write the file but not read it, so its contents cannot be kept
                             // while it is written over
};

constexpr int numWriteErrors = 7;

// "WriteErrorNoError", "WriteErrorDeleteFile", "WriteErrorOpenFile",
// "WriteErrorWriteData", "WriteErrorNotWritableByUser",
// "WriteErrorOnlyOwnerMayReplace", "WriteErrorNotReadableByUser";
// "CommonUnknownError" for a value outside the enumeration.
juce::String getWriteErrorKey(WriteError code);
} // namespace file
