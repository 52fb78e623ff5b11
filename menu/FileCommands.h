#pragma once

namespace x58316_menu
{
class ApplicationMenuCommands;

// The actions of the File commands. Each returns true when the command
// counts as handled.
bool performFileNew(ApplicationMenuCommands&);
bool performFileOpen(ApplicationMenuCommands&);
bool performFileSave(ApplicationMenuCommands&);
bool performFileSaveAs(ApplicationMenuCommands&);
bool performFileLoadProgram(ApplicationMenuCommands&);
bool performFileSaveProgram(ApplicationMenuCommands&);
bool performFileLoadTuning(ApplicationMenuCommands&);
bool performFileSaveTuning(ApplicationMenuCommands&);
bool performFileImportTuningWindow(ApplicationMenuCommands&);
bool performFileImportTuning(ApplicationMenuCommands&);
bool performFileImportTuningMap(ApplicationMenuCommands&);
bool performFileExportTuning(ApplicationMenuCommands&);
bool performFileImportPresetFile(ApplicationMenuCommands&);
bool performFileImportVoicingEditorFile(ApplicationMenuCommands&);
bool performFileSavePreset(ApplicationMenuCommands&);
// False when the user keeps the application running.
bool performFileExit(ApplicationMenuCommands&);
bool performFileTuningTemplate(ApplicationMenuCommands&);
} // namespace x58316_menu
