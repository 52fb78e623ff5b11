#pragma once

#include <juce_events/juce_events.h>

#include "application/Singleton.h"
#include "data/LibraryData.h"
#include "data/PresetLibrary.h"

namespace x58316_data
{
// Owns the document library and the preset library for the whole run.
// Loads and edits replace their contents by copy; whoever changes them
// announces it through the change broadcasters. Message thread only.
class DataCenter : public Singleton<DataCenter>, public juce::DeletedAtShutdown
{
public:
    DataCenter() = default;
    ~DataCenter() override = default;

    LibraryData& getLibraryData() noexcept { return library; }
    PresetLibrary& getPresetLibrary() noexcept { return presetLibrary; }

private:
    LibraryData library;
    PresetLibrary presetLibrary;
};
} // namespace x58316_data
