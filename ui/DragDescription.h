#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace ui
{
// Whether description is a drag description of the given type: an array of
// at least two elements whose first is a string equal to typeName
// (case-sensitive) and whose second is an array (of the dragged items).
bool isDragDescriptionOf(const juce::String& typeName, const juce::var& description);

// A drag description of the given type carrying the items as int vars.
juce::var makeDragDescription(const juce::String& typeName, const std::vector<int>& items);

// The items of a description of the given type, or nothing when it is not
// one or an item is not a whole number that fits an int.
std::optional<std::vector<int>> readDragDescriptionItems(const juce::String& typeName, const juce::var& description);
} // namespace ui
