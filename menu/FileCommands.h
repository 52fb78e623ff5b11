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
// False when another dialog was open and the import dialog was not shown.
bool performFileImportTuningWindow(ApplicationMenuCommands&);
bool performFileImportTuning(ApplicationMenuCommands&);
bool performFileImportTuningMap(ApplicationMenuCommands&);
bool performFileExportTuning(ApplicationMenuCommands&);
bool performFileImportPresetFile(ApplicationMenuCommands&);
bool performFileImportVoicingEditorFile(ApplicationMenuCommands&);
bool performFileSavePreset(ApplicationMenuCommands&);
// False when the user keeps the application running.
bool performFileExit(ApplicationMenuCommands&);
// False when another dialog was open and the template dialog was not shown.
bool performFileTuningTemplate(ApplicationMenuCommands&);

// The Scala functions of the user tuning selected when they are called (a
// user octave or a user scale): each acts on that tuning even when another
// is selected while its chooser is open. Each asks for its file, shows a
// failure's text and otherwise announces the changed data. Message thread
// only.
//
// Imports a Scala scale (".scl") into the tuning as one undoable step,
// through the keyboard map in effect.
void importScalaTuning();
// Reads a keyboard map (".kbm") that stays in effect for later Scala
// imports; a failed read keeps the map that was in effect.
void importTuningMap();
// Writes the tuning, as it is when called, as a Scala scale and then the
// keyboard map that puts its note 0 back at its pitch; no map is asked for
// when the scale could not be written. Does nothing while a dialog is open.
void exportTuning();
} // namespace x58316_menu
