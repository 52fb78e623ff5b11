/*
 * Acts as the target for every application command. The constructor fills a dispatch table,
 * indexed by command number, from getCommandAction. getCommandInfo takes texts and default keys
 * from the command table and the enabled state from isCommandEnabled. perform runs the table
 * entry, but consumes commands while a modal dialog is open and replays those that arrive while
 * the dialog is closing. The static helpers wrap the file chooser, program dialogs and foreground
 * MIDI operations for the actions to share.
 */
#include "menu/ApplicationMenuCommands.h"

#include "menu/CommandActions.h"
#include "menu/CommandEnabling.h"
#include "menu/CommandTable.h"
#include "midi/MidiCommunicationManager.h"
#include "midi/MidiCommunicationProcess.h"
#include "ui/CDWXResource.h"
#include "ui/FileChoice.h"
#include "ui/ModalDialogState.h"
#include "ui/ProgramDialog.h"

namespace x58316_menu
{
ApplicationMenuCommands::ApplicationMenuCommands()
{
    // Slot 0 stays empty because numbering starts at 1; the array has lastCommandId + 1 slots so a
    // command number is its own index.
    for (int id = firstCommandId; id <= lastCommandId; ++id)
        actions[(size_t) id] = getCommandAction(id);
}

ApplicationMenuCommands::~ApplicationMenuCommands() = default;

juce::ApplicationCommandTarget* ApplicationMenuCommands::getNextCommandTarget()
{
    // Commands this target does not handle go on to the application object.
    return juce::JUCEApplication::getInstance();
}

void ApplicationMenuCommands::getAllCommands(juce::Array<juce::CommandID>& commands)
{
    for (int id = firstCommandId; id <= lastCommandId; ++id)
        commands.add(id);
}

void ApplicationMenuCommands::getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    const auto& entry = getCommandTableEntry(commandID);
    result.setInfo(entry.text, juce::String(), entry.category, 0);
    // A key code of 0 marks a command with no default key press.
    if (entry.keyCode != 0)
        result.addDefaultKeypress(entry.keyCode, entry.modifiers);
    // The enabled state is computed from the live state each time the manager asks; the menu
    // manager triggers that by calling commandStatusChanged.
    result.setActive(isCommandEnabled(commandID, CommandEnablingState::current()));
}

bool ApplicationMenuCommands::perform(const InvocationInfo& info)
{
    auto* dialogs = ui::ModalDialogState::getInstance();
    // Returning true marks the command as handled, so the manager does not pass it on to the next
    // target while the dialog is up.
    if (dialogs->isModal())
    {
        // Given as a dialog closes (the user's key comes with the close):
        // run once the dialog has gone, as if given then.
        if (dialogs->isClosing())
            dialogs->runOnceNoDialogIsOpen([alive = std::weak_ptr<bool>(alive), this, id = info.commandID] {
                // The weak pointer tells whether this object was destroyed before the deferred
                // call runs; checking it first stops the replay from using a dangling this.
                if (alive.lock() != nullptr)
                    perform(InvocationInfo(id));
            });
        return true;
    }
    const int id = info.commandID;
    // An empty slot returns false: editProgramName has no action, and a test may have replaced a
    // slot with an empty one.
    if (id < firstCommandId || id > lastCommandId || !actions[(size_t) id])
        return false;
    return actions[(size_t) id](*this);
}

std::optional<juce::File> ApplicationMenuCommands::chooseFile(const juce::String& titleKey,
                                                              const juce::String& pattern, int flags)
{
    return ui::chooseFile(titleKey, pattern, flags);
}

std::optional<int> ApplicationMenuCommands::showCommandDialog(
    std::unique_ptr<juce::Component> content, const juce::String& titleKey,
    const std::function<void(juce::Component&, int)>& whenClosed)
{
    ui::ScopedModalDialog modal;
    // Nothing is shown when another dialog already holds the modal scope or there is no content;
    // the caller gets nullopt.
    if (modal.anotherDialogIsOpen() || content == nullptr)
        return std::nullopt;

    const int result = ui::runProgramDialog(*content, CDWXResource::getString(titleKey));
    if (whenClosed)
        whenClosed(*content, result);
    content.reset(); // before the modal scope ends
    return result;
}

int ApplicationMenuCommands::runForegroundOperation(std::unique_ptr<midi::MidiCommunicationProcess> process)
{
    auto* manager = x58316_midi::MidiCommunicationManager::getInstance();
    // Background transmissions stay suspended for the whole run. They resume only after the
    // process object has been deleted.
    manager->setSuspended(true);
    const int result = manager->runProcess(process.get());
    process.reset();
    manager->setSuspended(false);
    return result;
}

void ApplicationMenuCommands::setActionForTesting(int commandId, Action action)
{
    if (commandId >= firstCommandId && commandId <= lastCommandId)
        actions[(size_t) commandId] = std::move(action);
}
} // namespace x58316_menu
