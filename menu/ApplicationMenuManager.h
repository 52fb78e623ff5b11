#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "application/Singleton.h"
#include "menu/ApplicationMenuCommands.h"
#include "ui/ModalDialogState.h"
#include "ui/SelectedProgramStatus.h"

namespace x58316_menu
{
// The menu bar (File, Edit, MIDI, Option) and the owner of the command
// manager through which menu items, key presses, the header and tuning
// editor buttons and the start-up receive reach the commands. Refreshes the
// commands' enabled states whenever the selection, the modal-dialog flag or
// the undo history changes. Created by start-up once the texts are loaded.
// Message thread only.
class ApplicationMenuManager : public Singleton<ApplicationMenuManager>,
                               public ui::SelectedProgramStatusObserver,
                               public ui::ModalDialogStateObserver,
                               public juce::ChangeListener,
                               public juce::MenuBarModel,
                               public juce::DeletedAtShutdown
{
public:
    ApplicationMenuManager();
    ~ApplicationMenuManager() override;

    // The menu indices of getMenuForIndex.
    enum MenuIndex
    {
        fileMenu = 0,
        editMenu = 1,
        midiMenu = 2,
        optionMenu = 3,
    };

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex(int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected(int menuItemID, int topLevelMenuIndex) override;

    void selectedProgramStatusChanged() override;
    void modalDialogStateChanged() override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    // For binding buttons (setCommandToTrigger) and adding the key mappings
    // to the main window.
    juce::ApplicationCommandManager& getCommandManager() noexcept { return commandManager; }
    ApplicationMenuCommands& getCommands() noexcept { return commands; }

private:
    juce::ApplicationCommandManager commandManager;
    ApplicationMenuCommands commands;

    JUCE_DECLARE_NON_COPYABLE(ApplicationMenuManager)
};
} // namespace x58316_menu
