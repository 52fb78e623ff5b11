/*
 * Turns typed text into a program name. filterProgramName keeps each character that is in
 * programNameCharacters and turns any other into a space, counting those; toStoredProgramName then
 * fits the filtered text to exactly ProgramData::nameLength characters.
 */
#include "ui/programlist/ProgramNameFilter.h"

#include "data/ProgramData.h"

namespace x58316_ui
{
const juce::String programNameCharacters(" ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!?#$%&'()*+,-./:;<=>@");

FilteredProgramName filterProgramName(const juce::String& typed)
{
    FilteredProgramName result;
    // Walks the text one code point at a time: "Ab~" gives "Ab " with replacedCount 1. A typed
    // space is kept, not counted, so "   " is not refused.
    for (auto p = typed.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (programNameCharacters.containsChar(c))
            result.text += juce::String::charToString(c);
        else
        {
            result.text += " ";
            ++result.replacedCount;
        }
    }
    return result;
}

std::string toStoredProgramName(const juce::String& filtered)
{
    constexpr size_t length = x58316_data::ProgramData::nameLength;
    // Longer text is cut to nameLength characters and shorter text padded with trailing spaces.
    // Filtered text is plain ASCII, so characters and bytes match.
    auto name = filtered.toStdString().substr(0, length);
    name.resize(length, ' ');
    return name;
}
} // namespace x58316_ui
