/*
 * Builds the menu bar and connects the command manager to the commands object. The constructor
 * registers every command, makes the manager the one the menu bar watches, sets commands as the
 * first target and subscribes to selection, modal-dialog and undo changes. Each of those
 * notifications calls commandStatusChanged so the manager asks for the enabled states again. Each
 * menu is built from command numbers when it is opened, with 0 marking separators. Developer and
 * debug items are added according to the DebugModeModel flags read at that moment. The destructor
 * unsubscribes only from singletons that still exist.
 */
#include "menu/ApplicationMenuManager.h"

#include <initializer_list>

#include "application/ApplicationUndoManager.h"
#include "application/DebugModeModel.h"
#include "ui/CDWXResource.h"

namespace x58316_menu
{
namespace
{
// 0 can mark a separator because no command has the number 0.
constexpr int separator = 0;

void addItems(juce::PopupMenu& menu, juce::ApplicationCommandManager& commandManager,
              std::initializer_list<int> itemsAndSeparators)
{
    for (const int id : itemsAndSeparators)
    {
        if (id == separator)
            menu.addSeparator();
        else
            menu.addCommandItem(&commandManager, id);
    }
}
} // namespace

ApplicationMenuManager::ApplicationMenuManager()
{
    // Registration asks commands for every command's info at this point, including the texts from
    // CDWXResource.
    commandManager.registerAllCommandsForTarget(&commands);
    setApplicationCommandManagerToWatch(&commandManager);
    commandManager.setFirstCommandTarget(&commands);

    ui::SelectedProgramStatus::getInstance()->addListener(this);
    ui::ModalDialogState::getInstance()->addListener(this);
    application::ApplicationUndoManager::getInstance()->addChangeListener(this);
}

ApplicationMenuManager::~ApplicationMenuManager()
{
    // Each singleton is checked first because it may already have been deleted at shutdown;
    // getInstance is called only when an instance exists.
    if (application::ApplicationUndoManager::hasInstance())
        application::ApplicationUndoManager::getInstance()->removeChangeListener(this);
    if (ui::ModalDialogState::hasInstance())
        ui::ModalDialogState::getInstance()->removeListener(this);
    if (ui::SelectedProgramStatus::hasInstance())
        ui::SelectedProgramStatus::getInstance()->removeListener(this);
    // Detaches the menu bar and the first target before the members, the command manager and
    // commands, are destroyed.
    setApplicationCommandManagerToWatch(nullptr);
    commandManager.setFirstCommandTarget(nullptr);
}

juce::StringArray ApplicationMenuManager::getMenuBarNames()
{
    return { CDWXResource::getString("MenuCategoryFile"), CDWXResource::getString("MenuCategoryEdit"),
             CDWXResource::getString("MenuCategoryMidi"), CDWXResource::getString("MenuCategoryOption") };
}

// Called each time a menu opens, so a change in the developer or debug flag shows up the next time
// the menu is opened.
juce::PopupMenu ApplicationMenuManager::getMenuForIndex(int topLevelMenuIndex, const juce::String&)
{
    const auto* modes = x58316_application::DebugModeModel::getInstance();
    juce::PopupMenu menu;
    switch (topLevelMenuIndex)
    {
        case fileMenu:
            // fileImportTuning, fileImportTuningMap, fileExit, fileTuningTemplate,
            // editProgramName, editProgramTuning and the MIDI tuning commands are not listed in
            // any menu here.
            addItems(menu, commandManager,
                     { fileNew, fileOpen, fileSave, fileSaveAs, separator, fileLoadProgram, fileSaveProgram,
                       separator, fileLoadTuning, fileSaveTuning, separator, fileImportTuningWindow,
                       fileExportTuning, separator, fileImportPresetFile });
            if (modes->developerMode)
                addItems(menu, commandManager, { separator, fileImportVoicingEditorFile, fileSavePreset });
            break;
        case editMenu:
            addItems(menu, commandManager, { editUndo, editRedo, separator, editCut, editCopy, editPaste, editClear });
            break;
        case midiMenu:
            addItems(menu, commandManager,
                     { midiReceiveLibrary, midiWriteLibrary, separator, midiReceiveProgram, midiWriteProgram });
            break;
        case optionMenu:
            addItems(menu, commandManager,
                     { optionOpenPresetWindow, separator, optionPreferences, separator, optionAbout, separator,
                       optionInit });
            if (modes->debugMode)
                addItems(menu, commandManager, { separator, openDebugWindow });
            break;
        default:
            break;
    }
    return menu;
}

// Left empty because every item is a command item, which the command manager invokes through
// perform.
void ApplicationMenuManager::menuItemSelected(int, int) {}

void ApplicationMenuManager::selectedProgramStatusChanged()
{
    commandManager.commandStatusChanged();
}

void ApplicationMenuManager::modalDialogStateChanged()
{
    commandManager.commandStatusChanged();
}

void ApplicationMenuManager::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    // Other broadcasters are ignored; only a change in the undo history affects the Undo and Redo
    // states.
    if (application::ApplicationUndoManager::hasInstance()
        && source == application::ApplicationUndoManager::getInstance())
        commandManager.commandStatusChanged();
}
} // namespace x58316_menu
