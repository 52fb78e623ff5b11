#pragma once

#include <juce_core/juce_core.h>

// Every file extension the application knows, written and compared exactly
// as here. The extension never selects a reader: the command does, and the
// content decides whether the file is accepted.
namespace x58316_file::FileExtensions
{
extern const juce::String library;            // ".qarnlib"
extern const juce::String program;            // ".qarnprog"
extern const juce::String preset;             // ".qarnpreset"
extern const juce::String storedPreset;       // ".iqarnpreset", a preset in the preset store
extern const juce::String tuneScale;          // ".qarntuns"
extern const juce::String tuneOct;            // ".qarntuno"
extern const juce::String olderEditorLibrary; // ".qarne_all"
extern const juce::String scalaScale;         // ".scl"
extern const juce::String scalaKeyboardMapping; // ".kbm"

// The user-scale and user-octave files that the load dialogs offer: ours
// first, then the sibling instruments' (carvelune, dusktarn, brenvault),
// all read by the same readers.
extern const juce::StringArray tuneScaleFiles;
extern const juce::StringArray tuneOctFiles;
} // namespace x58316_file::FileExtensions
