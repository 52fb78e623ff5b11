/*
 * Checks a drag description's indices before building a program-table drag item from them.
 */
#include "ui/ProgramListDragItem.h"

#include <bitset>

namespace ui
{
std::optional<ProgramListDragItem> ProgramListDragItem::fromDescription(const juce::String& typeName,
                                                                        const juce::var& description)
{
    const auto indices = readDragDescriptionItems(typeName, description);
    // More than 100 indices cannot all be distinct within 0 to 99, so such a list is rejected
    // before the loop.
    if (!indices || indices->size() > maximumIndex + 1)
        return std::nullopt;

    std::bitset<maximumIndex + 1> seen;
    ProgramListDragItem item(typeName);
    for (const int index : *indices)
    {
        // With a repeated index such as 5, 5, the second 5 finds its seen bit already set and the
        // whole item is rejected.
        if (index < 0 || index > maximumIndex || seen[(size_t) index])
            return std::nullopt;
        seen[(size_t) index] = true;
        item.addIndex(index);
    }
    return item;
}
} // namespace ui
