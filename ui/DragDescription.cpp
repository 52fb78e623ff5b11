/*
 * Encodes dragged items as a var array of the type name followed by an array of ints, and reads
 * such arrays back, checking the shape first and then every item.
 */
#include "ui/DragDescription.h"

#include <cmath>
#include <limits>

namespace ui
{
bool isDragDescriptionOf(const juce::String& typeName, const juce::var& description)
{
    const auto* elements = description.getArray();
    // Elements past the second are allowed and ignored.
    if (elements == nullptr || elements->size() < 2)
        return false;

    const auto& name = elements->getReference(0);
    return name.isString() && name.toString() == typeName && elements->getReference(1).isArray();
}

juce::var makeDragDescription(const juce::String& typeName, const std::vector<int>& items)
{
    juce::Array<juce::var> itemVars;
    itemVars.ensureStorageAllocated((int) items.size());
    for (const int item : items)
        itemVars.add(item);

    juce::Array<juce::var> description;
    description.add(typeName);
    description.add(itemVars);
    return description;
}

namespace
{
std::optional<int> wholeNumber(const juce::var& item)
{
    if (item.isInt())
        return (int) item;
    // An int64 or double item passes only when it is whole and inside int range, so 3.0 gives 3
    // while 2.5 or 3e9 give nothing, as do strings and other types.
    if (item.isInt64() || item.isDouble())
    {
        const double value = item;
        if (std::floor(value) == value && value >= std::numeric_limits<int>::min()
            && value <= std::numeric_limits<int>::max())
            return (int) value;
    }
    return std::nullopt;
}
} // namespace

std::optional<std::vector<int>> readDragDescriptionItems(const juce::String& typeName, const juce::var& description)
{
    if (!isDragDescriptionOf(typeName, description))
        return std::nullopt;

    // isDragDescriptionOf has already checked that element 1 is an array, so getArray is not null
    // here.
    const auto& itemVars = *description.getArray()->getReference(1).getArray();
    std::vector<int> items;
    items.reserve((size_t) itemVars.size());
    for (const auto& itemVar : itemVars)
    {
        const auto item = wholeNumber(itemVar);
        // One unusable item rejects the whole list; an empty item array gives an empty vector, not
        // nothing.
        if (!item)
            return std::nullopt;
        items.push_back(*item);
    }
    return items;
}
} // namespace ui
