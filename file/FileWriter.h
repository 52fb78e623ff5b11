#pragma once

#include <juce_core/juce_core.h>

#include "file/WriteError.h"

namespace file
{
// Writes one data object (given to the concrete writer) to a file. Callers
// create a writer on the stack with its target, call write() once and show a
// failure's code. A failed write leaves an existing file as it was.
// Message thread.
class FileWriter
{
public:
    virtual ~FileWriter() = default;
    virtual WriteError write(const juce::File& file) = 0;
};
} // namespace file
