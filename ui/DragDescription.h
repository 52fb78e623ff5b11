#pragma once

#include <juce_core/juce_core.h>

namespace ui
{
// Whether description is a drag description of the given type: an array of
// at least two elements whose first is a string equal to typeName
// (case-sensitive) and whose second is an array (of the dragged items).
bool isDragDescriptionOf(const juce::String& typeName, const juce::var& description);
} // namespace ui
