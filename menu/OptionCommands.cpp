#include "menu/OptionCommands.h"

#include "application/DebugWindowManager.h"
#include "menu/ApplicationMenuCommands.h"

namespace x58316_menu
{
bool performOptionPreferences(ApplicationMenuCommands&)
{
    // Will show the preferences dialog and, when confirmed, save and apply
    // the preferences.
    return true;
}

bool performOptionOpenPresetWindow(ApplicationMenuCommands&)
{
    // Will open the preset window, or bring it to the front when open.
    return true;
}

bool performOptionAbout(ApplicationMenuCommands&)
{
    // Will show the about box.
    return true;
}

bool performOptionInit(ApplicationMenuCommands&)
{
    // Will empty the preset store after the unsaved-changes question and quit.
    return true;
}

bool performOpenDebugWindow(ApplicationMenuCommands&)
{
    x58316_debug::DebugWindowManager::getInstance()->openWindow();
    return true;
}
} // namespace x58316_menu
