#pragma once

#include <juce_core/juce_core.h>

#include "data/TuneNote.h"

namespace x58316_file
{
// The texts of the Scala export: a scale file (".scl") of a user scale or
// user octave and the keyboard map (".kbm") that puts its note 0 back at its
// pitch. Lines end with "\r\n"; the header line naming the file is added by
// TextScalaFileWriter.
class ScalaExportText
{
public:
    // The first line after the file's name in both files.
    static const juce::String descriptionLine; // " Export solvarine Vivavazuv juce::File"

    // Whole cents of a note, rounded to nearest: semitone * 100 plus the
    // fraction. In a user octave the semitone is a signed 7-bit number.
    static int centsOf(const x58316_data::TuneNote& note, bool isOctaveNote);

    // The scale text of numNotes notes (128 for a user scale, 12 for a user
    // octave): degrees 1 to numNotes - 1 in cents above note 0, the period
    // (100 cents per note), and a comment with the cents of note 0, which is
    // also returned in offsetCents.
    static juce::MemoryBlock scaleText(const x58316_data::TuneNote* notes, int numNotes, bool isOctaveNote,
                                       float& offsetCents);

    // The keyboard-map text for a scale text of numKeys degrees whose note 0
    // lies offsetCents above its key: keys 0 to 127 retuned, degree 0 at key
    // 60, the reference key and frequency that give that offset, octave
    // degree numKeys, and the identity mapping 0 to numKeys - 1.
    static juce::MemoryBlock keyboardMapText(float offsetCents, int numKeys);
};
} // namespace x58316_file
