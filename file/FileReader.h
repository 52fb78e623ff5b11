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
} // namespace file
