#pragma once

#include <juce_core/juce_core.h>

#include "file/ReadError.h"

namespace file
{
// Fills one data object (given to the concrete reader) from a file. Callers
// create a reader on the stack with its target, call read() once and show a
// failure's code. A failed read leaves the target as it was, unless the
// concrete reader says otherwise. Message thread.
class FileReader
{
public:
    virtual ~FileReader() = default;
    virtual ReadError read(const juce::File& file) = 0;
};

// Files chosen by the user are read whole before they are parsed, and only
// when they are regular files of at most this size (far above any tuning or
// library file): a FIFO or a device chosen by mistake is refused with
// openFile at once.
constexpr size_t maximumImportedFileBytes = 16 * 1024 * 1024;

} // namespace file
