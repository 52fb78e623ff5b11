#include "application/ApplicationStartupProcess.h"

#include "menu/ApplicationMenuManager.h"
#include "menu/CommandIds.h"
#include "midi/MidiDeviceManager.h"
#include "preferences/PreferencesData.h"

namespace x58316_application
{
ApplicationStartupProcess::ApplicationStartupProcess()
{
    midi::MidiDeviceManager::getInstance()->addListener(this);
}

ApplicationStartupProcess::~ApplicationStartupProcess()
{
    cancelPendingUpdate();
    stopWaitingForDialog();
    if (midi::MidiDeviceManager::hasInstance())
        midi::MidiDeviceManager::getInstance()->removeListener(this);
}

void ApplicationStartupProcess::deviceScanFinished()
{
    triggerAsyncUpdate();
}

void ApplicationStartupProcess::handleAsyncUpdate()
{
    if (done)
        return;

    // The receive command is refused while a dialog is open: the completion
    // comes back when it has closed.
    auto* dialogState = ui::ModalDialogState::getInstance();
    if (dialogState->isModal())
    {
        if (!waitingForDialog)
            dialogState->addListener(this);
        waitingForDialog = true;
        return;
    }
    stopWaitingForDialog();

    // Marked first: the receive runs a modal loop in which a later scan's end
    // may arrive.
    done = true;
    if (!fileOpened && x58316_preferences::PreferencesData::getInstance()->getBool(x58316_preferences::autoReceiveKey, true))
    {
        auto& commandManager = x58316_menu::ApplicationMenuManager::getInstance()->getCommandManager();
        commandManager.invoke(juce::ApplicationCommandTarget::InvocationInfo(x58316_menu::midiReceiveLibrary), false);
    }
}

void ApplicationStartupProcess::modalDialogStateChanged()
{
    if (!ui::ModalDialogState::getInstance()->isModal())
        triggerAsyncUpdate();
}

void ApplicationStartupProcess::stopWaitingForDialog()
{
    if (waitingForDialog && ui::ModalDialogState::hasInstance())
        ui::ModalDialogState::getInstance()->removeListener(this);
    waitingForDialog = false;
}
} // namespace x58316_application
