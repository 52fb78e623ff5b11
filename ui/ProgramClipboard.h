#pragma once

#include <juce_core/juce_core.h>

#include "data/ProgramData.h"
#include "ui/CDWXClipboard.h"

// The program-level clipboard operations behind the Edit commands: one
// library program goes to the clipboard as its serialised container, and a
// container read back replaces one library program as an undoable step.
// Message thread only.
namespace x58316_ui
{
// Puts library program programIndex (0-99) on the clipboard. False for an
// index outside 0-99 (the clipboard unchanged, error untouched) or when it
// cannot be stored (error, when given, set to the write's code; nothing
// copied earlier can be pasted then).
bool copyProgramToClipboard(int programIndex, CDWXClipboard& clipboard, file::WriteError* error = nullptr);
bool copyProgramToClipboard(int programIndex, file::WriteError* error = nullptr);

// Reads clipboard bytes as one program: true only for a program container
// with a whole image that the deserialiser reads without error. On false the
// program is left exactly as it was.
bool decodeClipboardProgram(const juce::MemoryBlock& bytes, x58316_data::ProgramData& program);

// Replaces library program programIndex (0-99) with the program on the
// clipboard, as the undo transaction "PasteProgramData". False, changing
// nothing and opening no transaction, when the index is outside 0-99, the
// clipboard holds no program data, or its bytes are not a readable program.
bool pasteProgramFromClipboard(int programIndex, const CDWXClipboard& clipboard);
bool pasteProgramFromClipboard(int programIndex);
} // namespace x58316_ui
