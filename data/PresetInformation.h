#pragma once

#include <juce_core/juce_core.h>

namespace x58316_data
{
// The descriptive record of a preset. The field names are the element names
// of the preset files; a new record holds what the preset reader starts from.
class PresetInformation
{
public:
    virtual ~PresetInformation() = default;

    juce::String dataID;    // identity in the preset store
    juce::String name;      // display name
    juce::String author;
    juce::String copyright;
    juce::String date;
    juce::String prefix;
    int version = 0;
    int numOfProg = 100;    // number of programs of the preset
};
} // namespace x58316_data
