#pragma once

#include <functional>

namespace x58316_menu
{
class ApplicationMenuCommands;

// The actions of the Option commands and of the debug window command.
bool performOptionPreferences(ApplicationMenuCommands&);
bool performOptionOpenPresetWindow(ApplicationMenuCommands&);
bool performOptionAbout(ApplicationMenuCommands&);
// Empties the preset store and ends the application; false when the user
// cancels the unsaved-changes question.
bool performOptionInit(ApplicationMenuCommands&);
bool performOpenDebugWindow(ApplicationMenuCommands&);

// Replaces the end of the message loop that the preset store's reset asks for
// (tests; an empty handler restores it).
void setApplicationStopForTesting(std::function<void()> handler);
} // namespace x58316_menu
