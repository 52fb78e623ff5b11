/*
 * Tracks whether a modal dialog is running and which dialog components are shown, and tells
 * observers asynchronously after each change. enterModal and leaveModal work as a pair: leaveModal
 * clears the flag only when its enterModal was the call that set it, so nested pairs keep the flag
 * set until the outermost one leaves. ShownDialog lists a component for as long as the ShownDialog
 * object lives. Queued actions run from the async callback only while the flag is clear.
 */
#include "ui/ModalDialogState.h"

#include <algorithm>

namespace ui
{
ModalDialogState::~ModalDialogState()
{
    // Drops a pending callback so that handleAsyncUpdate never runs on a destroyed object.
    cancelPendingUpdate();
}

void ModalDialogState::enterModal(bool& wasModal)
{
    wasModal = modal;
    if (!wasModal)
    {
        modal = true;
        triggerAsyncUpdate();
    }
}

void ModalDialogState::leaveModal(bool wasModal)
{
    if (wasModal)
        return;
    modal = false;
    triggerAsyncUpdate();
}

void ModalDialogState::setModal(bool newModal)
{
    if (modal == newModal)
        return;
    modal = newModal;
    triggerAsyncUpdate();
}

ModalDialogState::ShownDialog::ShownDialog(juce::Component& shown) : dialog(&shown)
{
    ModalDialogState::getInstance()->shownDialogs.push_back(dialog);
}

ModalDialogState::ShownDialog::~ShownDialog()
{
    auto& dialogs = ModalDialogState::getInstance()->shownDialogs;
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), dialog), dialogs.end());
}

bool ModalDialogState::isClosing() const
{
    // The state counts as closing only when the flag is still set and none of the listed dialogs
    // is still modal.
    if (!modal || shownDialogs.empty())
        return false;
    return std::none_of(shownDialogs.begin(), shownDialogs.end(), [](const auto& dialog) {
        return dialog != nullptr && dialog->isCurrentlyModal(false);
    });
}

void ModalDialogState::runOnceNoDialogIsOpen(std::function<void()> action)
{
    waiting.push_back(std::move(action));
    triggerAsyncUpdate();
}

void ModalDialogState::handleAsyncUpdate()
{
    notifyListeners([](ModalDialogStateObserver& observer) { observer.modalDialogStateChanged(); });
    // While the flag is set, the actions stay queued. The change that clears it triggers another
    // update, and that update runs them.
    if (modal)
        return;
    // Each as if given now: one that opens a dialog holds back the others'
    // refusal no longer than a command given during that dialog would be.
    auto actions = std::move(waiting);
    // The list is moved out before any action runs, so an action that queues another adds it to
    // the fresh list for a later update. clear makes the moved-from vector surely empty.
    waiting.clear();
    for (auto& action : actions)
        action();
}
} // namespace ui
