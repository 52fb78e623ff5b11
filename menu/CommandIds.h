#pragma once

namespace x58316_menu
{
// The application's commands, in the order of their menu texts. There is no
// command 0; the menu, the header and tuning-editor buttons and the start-up
// receive all use these numbers with the command manager.
enum CommandIds
{
    fileNew = 1,
    fileOpen,
    fileSave,
    fileSaveAs,
    fileLoadProgram,
    fileSaveProgram,
    fileLoadTuning,
    fileSaveTuning,
    fileImportTuningWindow,
    fileImportTuning,
    fileImportTuningMap,
    fileExportTuning,
    fileImportPresetFile,
    fileImportVoicingEditorFile,
    fileSavePreset,
    fileExit,
    fileTuningTemplate,
    editUndo,
    editRedo,
    editCut,
    editCopy,
    editPaste,
    editClear,
    editProgramName,
    editProgramTuning,
    midiReceiveLibrary,
    midiWriteLibrary,
    midiReceiveProgram,
    midiWriteProgram,
    midiReceiveTuning,
    midiWriteTuning,
    midiTransCurrentTuning,
    optionPreferences,
    optionOpenPresetWindow,
    optionAbout,
    optionInit,
    openDebugWindow,

    firstCommandId = fileNew,
    lastCommandId = openDebugWindow
};

static_assert(openDebugWindow == 37, "the command numbers are fixed");
} // namespace x58316_menu
