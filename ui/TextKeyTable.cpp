/*
 * Bounds-checks a result code before indexing the key table.
 */
#include "ui/TextKeyTable.h"

namespace ui
{
juce::String textKeyForCode(const juce::StringArray& keysInCodeOrder, int code)
{
    if (code < 0 || code >= keysInCodeOrder.size())
        return unknownResultKey;
    return keysInCodeOrder[code];
}
} // namespace ui
