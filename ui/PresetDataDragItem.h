#pragma once

#include <optional>
#include <vector>

#include "ui/DragDescription.h"

namespace ui
{
// The dragged programs of presets ("PresetDataDragItem": preset program
// codes, see ui::PresetProgramCode).
class PresetDataDragItem
{
public:
    explicit PresetDataDragItem(const juce::String& typeName) : typeName(typeName) {}
    virtual ~PresetDataDragItem() = default;

    void addCode(int code) { codes.push_back(code); }
    const std::vector<int>& getCodes() const noexcept { return codes; }
    const juce::String& getTypeName() const noexcept { return typeName; }

    juce::var toVar() const { return makeDragDescription(typeName, codes); }

    static bool isDescriptionOf(const juce::String& typeName, const juce::var& description)
    {
        return isDragDescriptionOf(typeName, description);
    }

    // The codes a description of that type carries, or nothing when it is
    // not one or a code is negative.
    static std::optional<PresetDataDragItem> fromDescription(const juce::String& typeName,
                                                             const juce::var& description)
    {
        const auto codes = readDragDescriptionItems(typeName, description);
        if (!codes)
            return std::nullopt;
        PresetDataDragItem item(typeName);
        for (const int code : *codes)
        {
            if (code < 0)
                return std::nullopt;
            item.addCode(code);
        }
        return item;
    }

private:
    juce::String typeName;
    std::vector<int> codes;
};
} // namespace ui
