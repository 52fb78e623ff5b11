#pragma once

namespace x58316_menu
{
class ApplicationMenuCommands;

// The actions of the Option commands and of the debug window command.
bool performOptionPreferences(ApplicationMenuCommands&);
bool performOptionOpenPresetWindow(ApplicationMenuCommands&);
bool performOptionAbout(ApplicationMenuCommands&);
// False when the user cancels the unsaved-changes question.
bool performOptionInit(ApplicationMenuCommands&);
bool performOpenDebugWindow(ApplicationMenuCommands&);
} // namespace x58316_menu
