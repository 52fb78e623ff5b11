#pragma once

namespace x58316_menu
{
class ApplicationMenuCommands;

// The actions of the Edit commands. Each returns true when the command
// counts as handled; false when its precondition is missing.
bool performEditUndo(ApplicationMenuCommands&);
bool performEditRedo(ApplicationMenuCommands&);
bool performEditCut(ApplicationMenuCommands&);
bool performEditCopy(ApplicationMenuCommands&);
bool performEditPaste(ApplicationMenuCommands&);
bool performEditClear(ApplicationMenuCommands&);
bool performEditProgramTuning(ApplicationMenuCommands&);
} // namespace x58316_menu
