/*
 * Handles the text side of the tuning sliders. It formats values as note names, parses typed note
 * names back into values, screens typed text before parsing, and picks decimal places for numeric
 * sliders. Each function is stateless; the slider chooses the mode and the kind of text.
 */
#include "ui/tuningeditor/TuningSliderText.h"

#include <cmath>

namespace TuningEditor
{
namespace
{
const char* const noteNames[12] = { "C ", "C#", "D ", "D#", "E ", "F ", "F#", "G ", "G#", "A ", "A#", "B " };

constexpr int lowestNote = 0, highestNote = 127;
constexpr int lowestOffset = -12, highestOffset = 23;

int noteOfLetter(juce::juce_wchar letter)
{
    switch (juce::CharacterFunctions::toUpperCase(letter))
    {
        case 'A': return 9;
        case 'B': return 11;
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        default: return -1;
    }
}

bool isNoteLetter(juce::juce_wchar c)
{
    return noteOfLetter(c) >= 0;
}

bool isOneOf(juce::juce_wchar c, const char* set)
{
    return c != 0 && juce::CharPointer_ASCII(set).indexOf(c) >= 0;
}
} // namespace

juce::String noteTextFromValue(double value, int noteTextMode)
{
    // The value is limited before the int conversion, so huge or out-of-range doubles cannot
    // overflow it.
    const auto n = (int) std::trunc(juce::jlimit(-1.0e6, 1.0e6, value));
    if (noteTextMode == noteNumberText)
    {
        const int note = juce::jlimit(lowestNote, highestNote, n);
        // For example 60 gives "C " plus 60 / 12 - 1 = 4, that is "C 4". The value 0 gives "C -1".
        return juce::String(noteNames[note % 12]) + juce::String(note / 12 - 1);
    }

    const int offset = juce::jlimit(lowestOffset, highestOffset, n);
    if (offset < 0)
        return "-" + juce::String(noteNames[offset + 12]);
    if (offset >= 12)
        return "+" + juce::String(noteNames[offset - 12]);
    return " " + juce::String(noteNames[offset]);
}

double valueFromNoteText(const juce::String& text, int noteTextMode)
{
    int note = -1;
    bool sharp = false, minus = false, plus = false;
    int octave = 0;
    int digits = 0;

    // Only the first note letter counts. Whichever of "-" and "+" appears first wins. At most six
    // digits are read, and any other character is skipped.
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (note < 0 && isNoteLetter(c))
            note = noteOfLetter(c);
        else if (c == '#')
            sharp = true;
        else if (c == '-' && ! plus)
            minus = true;
        else if (c == '+' && ! minus)
            plus = true;
        else if (c >= '0' && c <= '9' && digits < 6)
        {
            octave = octave * 10 + (int) (c - '0');
            ++digits;
        }
    }

    if (note < 0)
        return 0.0;
    // A sharp on E or B is ignored, since no black key follows them.
    if (sharp && note != 4 && note != 11)
        ++note;

    if (noteTextMode == noteNumberText)
    {
        // A minus sign makes the octave negative. For example "C#4" gives 1 + 5 x 12 = 61, and
        // "C-1" gives 0 + 0 x 12 = 0.
        const int value = minus ? note + (1 - octave) * 12 : note + (octave + 1) * 12;
        return juce::jlimit(lowestNote, highestNote, value);
    }
    // Digits play no part in octave offsets: "+C" gives 12, "-C" gives -12, and a bare letter
    // gives 0 to 11.
    const int value = plus ? note + 12 : (minus ? note - 12 : note);
    return juce::jlimit(lowestOffset, highestOffset, value);
}

bool isAcceptableTypedText(const juce::String& text, TypedTextKind kind)
{
    // Length is checked first. For example "C#4" (3 characters) may pass, but any text of 4 or
    // more is refused.
    if (text.length() >= maximumTypedLength)
        return false;

    int index = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p, ++index)
    {
        const auto c = *p;
        bool allowed = false;
        switch (kind)
        {
            case TypedTextKind::number: allowed = isOneOf(c, "0123456789-"); break;
            case TypedTextKind::scaleNote:
                allowed = index == 0 ? isNoteLetter(c) : isOneOf(c, "0123456789-#");
                break;
            case TypedTextKind::octaveNote:
                // Here digits and "#" are never allowed; only letters may follow an optional
                // leading sign.
                allowed = isNoteLetter(c) || (index == 0 && (c == '+' || c == '-'));
                break;
        }
        if (! allowed)
            return false;
    }
    return true;
}

int decimalPlacesForInterval(double interval)
{
    int places = 7;
    if (interval == 0.0)
        return places;
    // For example interval 0.01 scales to 100000, so five zeros are dropped and 2 places are left.
    // Interval 1 scales to 10000000 and leaves 0 places.
    auto scaled = (long long) std::trunc(std::abs(interval) * 10000000.0);
    while (places > 0 && scaled != 0 && scaled % 10 == 0)
    {
        --places;
        scaled /= 10;
    }
    return places;
}
} // namespace TuningEditor
