#include "ui/DragDescription.h"

namespace ui
{
bool isDragDescriptionOf(const juce::String& typeName, const juce::var& description)
{
    const auto* elements = description.getArray();
    if (elements == nullptr || elements->size() < 2)
        return false;

    const auto& name = elements->getReference(0);
    return name.isString() && name.toString() == typeName && elements->getReference(1).isArray();
}
} // namespace ui
