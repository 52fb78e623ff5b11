#pragma once

#include "ui/DragDescription.h"

namespace ui
{
// The dragged programs of presets ("PresetDataDragItem": preset program codes).
class PresetDataDragItem
{
public:
    virtual ~PresetDataDragItem() = default;

    static bool isDescriptionOf(const juce::String& typeName, const juce::var& description)
    {
        return isDragDescriptionOf(typeName, description);
    }
};
} // namespace ui
