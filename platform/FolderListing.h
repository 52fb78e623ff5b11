#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace platform
{
// One entry of a folder, named by text that is exactly its name.
struct FolderEntry
{
    juce::String name;
    bool isFolder = false;              // following a link
    juce::int64 modifiedNanoseconds = 0; // since 1970, following a link; 0 when unknown
};

// The entries of a folder ("." and ".." left out), in no particular order.
// Names are outside bytes: an entry whose name is not strictly well-formed
// UTF-8 is left out, as no text names it exactly and a path made from a
// changed name would be another file's. Empty when the folder cannot be
// read. Unlike the framework's file times, modification times keep their
// nanoseconds, so files written within one second keep their order.
std::vector<FolderEntry> listFolder(const juce::File& folder);
} // namespace platform
