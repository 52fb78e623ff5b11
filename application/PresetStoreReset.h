#pragma once

#include <juce_core/juce_core.h>

namespace x58316_application
{
// Whether folder is the preset store's own folder: a real folder (not a
// link) called "Preset Data" directly inside the application's preferences
// folder. Only such a folder may be deleted with its contents.
bool isOwnPresetFolder(const juce::File& folder);

// Deletes the preset store's folder with everything in it, so that the next
// start fills the store again from the factory preset. Nothing happens when
// the folder is missing or is not the store's own. True when it was deleted.
bool deletePresetStoreFolder();
} // namespace x58316_application
