#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <system_error>

namespace testsupport
{
// How many entries a folder holds, counted by bytes: the framework's own
// listing leaves out names that are not well-formed UTF-8, and a check that
// nothing else was written must see those too. -1 when it cannot be read.
inline int countEntries(const juce::File& folder)
{
    std::error_code error;
    int count = 0;
    for (std::filesystem::directory_iterator it(folder.getFullPathName().toStdString(), error), end;
         !error && it != end; it.increment(error))
        ++count;
    return error ? -1 : count;
}
} // namespace testsupport
