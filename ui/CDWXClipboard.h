#pragma once

#include <juce_core/juce_core.h>

#include "file/WriteError.h"

// The program clipboard: one block of bytes (a serialised program) on the
// system clipboard under the private type "x58316_ProgramData", so only this
// application can paste what it copied. The block is kept in the
// application's folder and survives a restart; anything copied to the system
// clipboard afterwards hides it (see platform::PrivatePasteboard). Create one
// on the stack for each operation. Message thread only.
class CDWXClipboard
{
public:
    static const juce::String programDataType; // "x58316_ProgramData"

    // The folder that keeps the block: "Pasteboard" in the application's
    // preferences folder.
    static juce::File getPasteboardFolder();

    CDWXClipboard();
    // Keeps the block in another folder (a second instance reading the same
    // folder sees what the first wrote).
    explicit CDWXClipboard(juce::File pasteboardFolder);
    virtual ~CDWXClipboard();

    // Replaces whatever the clipboard held, from any application, with
    // bytes. False when they could not be stored, with error (when given)
    // set to the write's code; no program copied earlier can be pasted then.
    bool write(const juce::MemoryBlock& bytes, file::WriteError* error = nullptr);

    // Whether the clipboard offers program data.
    bool hasProgramData() const;

    // The program data on the clipboard, byte for byte; false, leaving bytes
    // alone, when there is none.
    bool read(juce::MemoryBlock& bytes) const;

private:
    juce::File folder;
};
