/*
 * Builds the texts of a Scala export in memory. scaleText writes a scale as whole-cent degrees
 * relative to its note 0 and reports that note's cents. keyboardMapText turns those cents into the
 * reference key and frequency of a keyboard map. The caller carries the offset from the first to
 * the second; neither keeps any state.
 */
#include "file/ScalaExportText.h"

#include <cmath>

namespace x58316_file
{
const juce::String ScalaExportText::descriptionLine(" Export solvarine Vivavazuv juce::File");

namespace
{
const char* const lineEnd = "\r\n";

juce::String sixDecimals(float value)
{
    return juce::String::formatted("%0.6f", (double) value);
}
} // namespace

int ScalaExportText::centsOf(const x58316_data::TuneNote& note, bool isOctaveNote)
{
    int semitone = note.note & 0x7f;
    // In a user octave, 64 to 127 stand for -64 to -1, so 127 gives -1.
    if (isOctaveNote && semitone >= 64)
        semitone -= 128;
    const int fraction = ((note.centH & 0x7f) << 7) | (note.centL & 0x7f);
    // Half a step is added to the 14-bit fraction before the shift so the result rounds: semitone
    // 60 with fraction 16383 gives 6000 + 100 = 6100 cents.
    return semitone * 100 + ((fraction * 100 + 8192) >> 14);
}

juce::MemoryBlock ScalaExportText::scaleText(const x58316_data::TuneNote* notes, int numNotes, bool isOctaveNote,
                                             float& offsetCents)
{
    const int base = centsOf(notes[0], isOctaveNote);
    offsetCents = (float) base;

    juce::MemoryOutputStream text;
    text << "!" << lineEnd;
    text << descriptionLine << lineEnd;
    text << juce::String(numNotes) << lineEnd;
    text << "!" << lineEnd;
    for (int k = 1; k < numNotes; ++k)
        text << " " << sixDecimals((float) (centsOf(notes[k], isOctaveNote) - base)) << lineEnd;
    // The period closes the list: 128 notes give 12800.000000 cents, 12 notes give 1200.000000.
    text << " " << sixDecimals((float) (numNotes * 100)) << lineEnd;
    text << "! Offset:" << sixDecimals(offsetCents) << lineEnd;
    return text.getMemoryBlock();
}

juce::MemoryBlock ScalaExportText::keyboardMapText(float offsetCents, int numKeys)
{
    const float s = offsetCents / 100.0f;
    const float t = std::trunc(s);
    // The whole semitones of the offset move the reference key, and the rest retunes that key. For
    // example, 250 cents gives key 69 - 2 = 67 at 440 * 2^(0.5/12), about 452.89 Hz.
    const float frequency = 440.0f * std::pow(2.0f, (s - t) / 12.0f);

    juce::MemoryOutputStream text;
    text << "!" << descriptionLine << lineEnd;
    text << "! Size of map:" << lineEnd << juce::String(numKeys) << lineEnd;
    text << "! First MIDI note number to retune:" << lineEnd << "0" << lineEnd;
    text << "! Last MIDI note number to retune:" << lineEnd << "127" << lineEnd;
    text << "! Middle note where scale degree 0 is mapped to:" << lineEnd << "60" << lineEnd;
    text << "! Reference note for which frequency is given:" << lineEnd;
    text << " " << juce::String(69 - (int) t) << lineEnd;
    text << "! Frequency to tune the above note to (floating point e,g 440.0):" << lineEnd;
    text << " " << sixDecimals(frequency) << lineEnd;
    text << "! Scale degree to consider as formal octave:" << lineEnd << juce::String(numKeys) << lineEnd;
    text << "! Mapping." << lineEnd;
    for (int key = 0; key < numKeys; ++key)
        text << " " << juce::String::formatted("%d", key) << lineEnd;
    return text.getMemoryBlock();
}
} // namespace x58316_file
