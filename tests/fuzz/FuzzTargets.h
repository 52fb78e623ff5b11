#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// One entry point per reader of outside input. Each feeds the bytes to its
// reader the way the application does and checks what must hold whatever
// the bytes are (a failed read changes nothing, what was loaded can be saved
// and loaded again, messages found in a stream are whole). The libFuzzer
// targets call them, and the seed replay test calls them on every seed and
// on every input that once broke a reader.
namespace fuzztargets
{
// False when a property that must hold was broken.
using EntryPoint = bool (*)(const uint8_t* data, size_t size);

struct Target
{
    const char* name;      // also the folder of its seeds in tests/fuzz/corpus/
    EntryPoint entryPoint;
};

const std::vector<Target>& allTargets();
const Target* findTarget(const juce::String& name);

// Where the targets that need files put them. The preferences and the
// preset store live where the environment points the user's folders.
void setScratchFolder(const juce::File& folder);
} // namespace fuzztargets
