#pragma once

#include "ui/DragDescription.h"

namespace ui
{
// The dragged rows of the program table ("ProgramListDragItem": library
// program indices).
class ProgramListDragItem
{
public:
    virtual ~ProgramListDragItem() = default;

    static bool isDescriptionOf(const juce::String& typeName, const juce::var& description)
    {
        return isDragDescriptionOf(typeName, description);
    }
};
} // namespace ui
