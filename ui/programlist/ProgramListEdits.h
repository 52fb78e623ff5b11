#pragma once

#include <juce_core/juce_core.h>

namespace x58316_ui
{
enum class RenameResult
{
    renamed,   // one undo step "PasteProgramName"
    unchanged, // the stored name already is the filtered, padded text
    refused    // every character was outside the allowed set (or the text was empty)
};

// Renames a library program from the text the user typed: characters
// outside the allowed set become spaces, the result is cut or padded to 12
// characters. Message thread only.
RenameResult renameProgram(int programIndex, const juce::String& typed);

// Sets the Scale Set byte of a library program to the one a scale-set item
// stands for, as the undo step "PasteProgramTuning"; false when nothing
// changed (the byte is already set, or the id names no item).
bool setProgramScaleSet(int programIndex, int itemId);

// The stored 12 name bytes of a library program, as the name cell shows them.
juce::String storedProgramName(int programIndex);
} // namespace x58316_ui
