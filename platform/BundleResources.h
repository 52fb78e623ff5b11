#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// The folders searched, in order, for the application's bundle resources:
// "Resources" beside the running executable (where the build copies them),
// then the install prefix's "share/solvarine-zadov-ozodarezi" folder (the
// executable living in the prefix's "bin").
juce::Array<juce::File> getBundleResourceFolders();

// The file of the resource called name.type in the first folder that holds
// it; a non-existent file when no folder does.
juce::File findBundleResource(const juce::String& name, const juce::String& type);

// Replaces the searched folders (tests only); an empty list restores the
// default ones. Message thread only.
void setBundleResourceFoldersForTesting(const juce::Array<juce::File>& folders);
} // namespace platform
