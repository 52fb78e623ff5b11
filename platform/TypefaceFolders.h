#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// Whether the framework reads the typeface file at path: it scans single-face
// TrueType and OpenType files and Type 1 and PCF fonts by their extension,
// and passes over everything else (font collections among them).
bool isTypefaceFileTheFrameworkReads(const juce::String& path);

// The folders among folders (absolute paths; others are passed over) that
// lie in no other of them, in their order, each once: a scan of those, which
// goes into subfolders, reads every file of all of them once.
juce::StringArray outermostFolders(const juce::StringArray& folders);

// The folders holding the typeface files of the first family in
// familiesInOrder that the system's font configuration has in a file the
// framework reads (real paths, links resolved, outermost). Empty when none
// of them is installed or the configuration cannot be read. Any thread.
juce::StringArray findFoldersOfFirstInstalledFamily(const juce::StringArray& familiesInOrder);

// Every folder the system's font configuration takes typefaces from
// (outermost), or the usual folders when it cannot be read. Any thread.
juce::StringArray findAllTypefaceFolders();
} // namespace platform
