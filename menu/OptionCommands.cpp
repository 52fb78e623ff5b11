/*
 * Performs the Options menu commands: preferences, the preset window, the about box, a reset that
 * deletes the preset store and ends the application, and the debug window. The application ends
 * through a replaceable stop handler, so tests can install their own instead of stopping the
 * message loop.
 */
#include "menu/OptionCommands.h"

#include "application/ApplicationFileOperations.h"
#include "application/DebugWindowManager.h"
#include "application/PresetStoreReset.h"
#include "file/PresetFileManager.h"
#include "menu/ApplicationMenuCommands.h"
#include "platform/MessageLoopStop.h"
#include "ui/AboutComponent.h"
#include "ui/PreferencesEditComponent.h"
#include "ui/presetwindow/PresetWindowManager.h"

namespace x58316_menu
{
namespace
{
std::function<void()>& stopHandler()
{
    // Stays empty until setApplicationStopForTesting sets it; being function-local, it is created
    // on first use.
    static std::function<void()> handler;
    return handler;
}

void stopApplication()
{
    if (stopHandler())
        stopHandler()();
    else
        platform::stopMessageLoop();
}
} // namespace

bool performOptionPreferences(ApplicationMenuCommands&)
{
    const auto result = ApplicationMenuCommands::showCommandDialog(std::make_unique<PreferencesEditComponent>(),
                                                                   "PreferencesDialogTitle");
    if (!result)
        return false;
    // A nonzero result means the dialog was confirmed, and only then are the preferences applied.
    if (*result != 0)
        x58316_ui::applyConfirmedPreferences();
    return true;
}

bool performOptionOpenPresetWindow(ApplicationMenuCommands&)
{
    auto* manager = x58316_ui::PresetWindowManager::getInstance();
    // An open preset window is brought to the front instead of opening a second one.
    if (auto* window = manager->getWindow())
        window->toFront(true);
    else
        manager->showWindow();
    return true;
}

bool performOptionAbout(ApplicationMenuCommands&)
{
    return ApplicationMenuCommands::showCommandDialog(std::make_unique<AboutComponent>(), "AboutDialogTitle")
        .has_value();
}

bool performOptionInit(ApplicationMenuCommands&)
{
    // Only an answer of 0 goes on. Any other answer keeps everything and returns false.
    if (x58316_application::confirmDiscardChanges() != 0)
        return false;

    // Called only so the preset file manager's instance exists before its store folder is deleted.
    x58316_file::PresetFileManager::getInstance();
    x58316_application::deletePresetStoreFolder();
    stopApplication();
    return true;
}

bool performOpenDebugWindow(ApplicationMenuCommands&)
{
    x58316_debug::DebugWindowManager::getInstance()->openWindow();
    return true;
}

void setApplicationStopForTesting(std::function<void()> handler)
{
    stopHandler() = std::move(handler);
}
} // namespace x58316_menu
