#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace file
{
// The result of every file writer, shown like a read error.
enum class WriteError : int32_t
{
    noError = 0,
    deleteFile = 1, // the target exists and cannot be replaced
    openFile = 2,   // no file can be created beside or at the target
    writeData = 3,  // building the file or writing it failed
};

constexpr int numWriteErrors = 4;

// "WriteErrorNoError", "WriteErrorDeleteFile", "WriteErrorOpenFile",
// "WriteErrorWriteData"; empty for a value outside the enumeration.
juce::String getWriteErrorKey(WriteError code);
} // namespace file
