#pragma once

#include <juce_core/juce_core.h>

// The texts of the tuning sliders: note names for the note sliders, plain
// numbers for the others, and which typed texts are accepted.
namespace TuningEditor
{
// A note slider shows note numbers 0-127 ("C 4") while a user scale is
// edited, octave offsets -12 to 23 ("+C ") while a user octave is.
enum NoteTextMode
{
    noteNumberText = 0,
    octaveOffsetText = 1
};

// What a typed text is checked against.
enum class TypedTextKind
{
    number,     // any slider but a note slider: "0123456789-"
    scaleNote,  // note slider, user scale: a letter, then "0123456789-#"
    octaveNote  // note slider, user octave: letters, the first may be "+" or "-"
};

// Typed texts of this many characters or more are refused.
constexpr int maximumTypedLength = 4;

// The note name of a value: in note number mode (mode 0) the name and the
// octave number ("C 4" for 60, "C -1" for 0, "G 9" for 127), in octave
// offset mode (any other mode) a sign and the name ("-C " for -12, " B " for
// 11, "+C " for 12). Out-of-range values show their range's nearest end.
juce::String noteTextFromValue(double value, int noteTextMode);

// The value of a typed note text, clamped to the mode's range; 0 when it
// names no note.
double valueFromNoteText(const juce::String& text, int noteTextMode);

// Whether a typed text (leading white space already removed) may be read:
// shorter than maximumTypedLength and every character allowed. An empty
// text is accepted (it changes nothing).
bool isAcceptableTypedText(const juce::String& text, TypedTextKind kind);

// Decimal places shown for an interval: 7, one fewer for each trailing zero
// of trunc(|interval| x 10 000 000); an interval of 0 keeps 7.
int decimalPlacesForInterval(double interval);
} // namespace TuningEditor
