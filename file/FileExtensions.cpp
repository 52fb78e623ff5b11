/*
 * Defines the extension constants the header declares, each with its leading point.
 */
#include "file/FileExtensions.h"

namespace x58316_file::FileExtensions
{
const juce::String library(".qarnlib");
const juce::String program(".qarnprog");
const juce::String preset(".qarnpreset");
const juce::String storedPreset(".iqarnpreset");
const juce::String tuneScale(".qarntuns");
const juce::String tuneOct(".qarntuno");
const juce::String olderEditorLibrary(".qarne_all");
const juce::String scalaScale(".scl");
const juce::String scalaKeyboardMapping(".kbm");

// The first entry of each list equals tuneScale or tuneOct, so the lists and those constants must
// change together.
const juce::StringArray tuneScaleFiles { ".qarntuns", ".vepktuns", ".hobztuns", ".tudraxtuns" };
const juce::StringArray tuneOctFiles { ".qarntuno", ".vepktuno", ".hobztuno", ".tudraxtuno" };
} // namespace x58316_file::FileExtensions
