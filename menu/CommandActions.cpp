/*
 * Maps each command number to its action function from the group files. ApplicationMenuCommands
 * calls it once per number at construction to fill its dispatch table. Each function pointer
 * converts implicitly to the std::function Action. An empty Action is returned for editProgramName
 * and for any number outside the enum, and perform treats an empty action as an unhandled command.
 */
#include "menu/CommandActions.h"

#include "menu/EditCommands.h"
#include "menu/FileCommands.h"
#include "menu/MidiCommands.h"
#include "menu/OptionCommands.h"

namespace x58316_menu
{
ApplicationMenuCommands::Action getCommandAction(int commandId)
{
    // Every CommandIds enumerator except editProgramName has its own case. A newly added command
    // also needs a case here; otherwise it falls to default and stays without an action.
    switch (commandId)
    {
    case fileNew:
        return &performFileNew;
    case fileOpen:
        return &performFileOpen;
    case fileSave:
        return &performFileSave;
    case fileSaveAs:
        return &performFileSaveAs;
    case fileLoadProgram:
        return &performFileLoadProgram;
    case fileSaveProgram:
        return &performFileSaveProgram;
    case fileLoadTuning:
        return &performFileLoadTuning;
    case fileSaveTuning:
        return &performFileSaveTuning;
    case fileImportTuningWindow:
        return &performFileImportTuningWindow;
    case fileImportTuning:
        return &performFileImportTuning;
    case fileImportTuningMap:
        return &performFileImportTuningMap;
    case fileExportTuning:
        return &performFileExportTuning;
    case fileImportPresetFile:
        return &performFileImportPresetFile;
    case fileImportVoicingEditorFile:
        return &performFileImportVoicingEditorFile;
    case fileSavePreset:
        return &performFileSavePreset;
    case fileExit:
        return &performFileExit;
    case fileTuningTemplate:
        return &performFileTuningTemplate;
    case editUndo:
        return &performEditUndo;
    case editRedo:
        return &performEditRedo;
    case editCut:
        return &performEditCut;
    case editCopy:
        return &performEditCopy;
    case editPaste:
        return &performEditPaste;
    case editClear:
        return &performEditClear;
    case editProgramName:
        // Empty, so perform returns false for this command even when it is enabled.
        return {}; // named in place in the program table; no action
    case editProgramTuning:
        return &performEditProgramTuning;
    case midiReceiveLibrary:
        return &performMidiReceiveLibrary;
    case midiWriteLibrary:
        return &performMidiWriteLibrary;
    case midiReceiveProgram:
        return &performMidiReceiveProgram;
    case midiWriteProgram:
        return &performMidiWriteProgram;
    case midiReceiveTuning:
        return &performMidiReceiveTuning;
    case midiWriteTuning:
        return &performMidiWriteTuning;
    case midiTransCurrentTuning:
        return &performMidiTransCurrentTuning;
    case optionPreferences:
        return &performOptionPreferences;
    case optionOpenPresetWindow:
        return &performOptionOpenPresetWindow;
    case optionAbout:
        return &performOptionAbout;
    case optionInit:
        return &performOptionInit;
    case openDebugWindow:
        return &performOpenDebugWindow;
    // Covers numbers outside 1 to 37, such as 0 or 38.
    default:
        return {};
    }
}
} // namespace x58316_menu
