#pragma once

#include <optional>
#include <vector>

#include "ui/DragDescription.h"

namespace ui
{
// The dragged rows of the program table ("ProgramListDragItem": library
// program indices).
class ProgramListDragItem
{
public:
    static constexpr int maximumIndex = 99;

    explicit ProgramListDragItem(const juce::String& typeName) : typeName(typeName) {}
    virtual ~ProgramListDragItem() = default;

    void addIndex(int index) { indices.push_back(index); }
    const std::vector<int>& getIndices() const noexcept { return indices; }
    const juce::String& getTypeName() const noexcept { return typeName; }

    juce::var toVar() const { return makeDragDescription(typeName, indices); }

    static bool isDescriptionOf(const juce::String& typeName, const juce::var& description)
    {
        return isDragDescriptionOf(typeName, description);
    }

    // The rows a description of that type carries, or nothing when it is not
    // one or its indices are not distinct program numbers 0 to 99 (so a move
    // built from them can neither lose nor duplicate a program).
    static std::optional<ProgramListDragItem> fromDescription(const juce::String& typeName,
                                                              const juce::var& description);

private:
    juce::String typeName;
    std::vector<int> indices;
};
} // namespace ui
