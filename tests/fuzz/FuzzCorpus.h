#pragma once

#include <juce_core/juce_core.h>

// The seeds of the fuzz targets in the sources: tests/fuzz/corpus/<target>/,
// generated seeds ("seed-*") beside the inputs that once broke a reader.
namespace fuzzcorpus
{
inline juce::File folderOf(const juce::String& target)
{
    return juce::File(SZO_SOURCE_DIR).getChildFile("tests/fuzz/corpus").getChildFile(target);
}

inline juce::File file(const juce::String& target, const juce::String& name)
{
    return folderOf(target).getChildFile(name);
}
} // namespace fuzzcorpus
