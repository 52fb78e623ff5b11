#pragma once

#include <juce_core/juce_core.h>

#include "file/ReadError.h"
#include "file/WriteError.h"

// The operations that connect the library, program and preset files to the
// document: loading and saving the library, loading one program, importing
// presets, the unsaved-changes question and the error alerts. Used by the
// commands, the command line and file drops. Message thread only.
namespace x58316_application
{
// Replaces the document with the library file. On success the document is
// clean: not edited, no undo history, the file as its last saved file. A
// failure changes nothing. The name is resolved as the system resolves it
// (platform::resolveFileName), and that one name is read and recorded, so a
// later Save writes the file that was read; a name that cannot be resolved
// gives openFile.
file::ReadError loadLibraryFile(const juce::File& file);

// Writes the document to the file, resolved in the same way (openFile when
// it cannot be). On success it is no longer edited and the file is its last
// saved file; the undo history stays. A failure changes nothing (a partly
// written file has been deleted).
file::WriteError saveLibraryFile(const juce::File& file);

// Replaces one library program with the first program of the file, as the
// one undoable step "LoadProgram". A failure changes nothing.
file::ReadError loadProgramFile(const juce::File& file, int programIndex);

// Stores the preset file in the preset store and rebuilds the preset list.
// noError when the preset was stored and is in the rebuilt list, whatever
// other stored presets failed to read; openFile when the file cannot be
// opened, failedToImportPresetData when the store refused it.
file::ReadError importPreset(const juce::File& file);

// Reads every preset the store's index lists into the preset list, in index
// order, and announces the new list. A preset that cannot be read is left
// out and the others are read all the same; the result is the first such
// failure's code, or noError.
file::ReadError rebuildPresetList();

// Saves to the last saved file, or asks for a name when there is none.
// Shows a failure. True when the library was written.
bool saveLibrary();

// Asks for a file name (".qarnlib" is added to a name without it, and an
// existing file of that name is replaced only when the user agrees) and
// saves there the document as it was when asked: a change made while the
// chooser is open leaves the document edited. Shows a failure. False while
// another modal dialog is open, when cancelled, or when the write failed.
bool saveLibraryAs();

// The first selected program, or -1 when none is selected.
int getFirstSelectedProgram();

// The answers of confirmDiscardChanges.
enum DiscardAnswer
{
    goOn = 0,          // not edited, saved, or the user discards the changes
    stopCancelled = 1, // cancelled, the save failed, or another dialog is open
    stopOther = 2,     // the question ended in an unexpected way
};

// The unsaved-changes question: when the document is edited, asks whether to
// save it first (Yes saves, No discards, Cancel stops). Callers go on only
// on goOn.
int confirmDiscardChanges();

// The openings used by file drops and the command line: each shows a
// failure's text.
// A library replaces the document after the unsaved-changes question; true
// when it did.
bool openLibraryFile(const juce::File& file);
// A program replaces the selected program, only when exactly one is selected.
void openProgramFile(const juce::File& file);
// A preset is imported into the preset store; true when it was.
bool openPresetFile(const juce::File& file);

// The error alert titled "CommonErrorDialogTitle" with the text of the
// code's key (the generic error text for a code no table knows).
void showReadErrorDialog(file::ReadError code);
void showWriteErrorDialog(file::WriteError code);
} // namespace x58316_application
