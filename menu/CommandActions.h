#pragma once

#include "menu/ApplicationMenuCommands.h"

namespace x58316_menu
{
// The action each command runs (from the group files); empty for a command
// without one (editProgramName) and for numbers outside 1 to 37.
ApplicationMenuCommands::Action getCommandAction(int commandId);
} // namespace x58316_menu
