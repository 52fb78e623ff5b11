#include "ui/ModalDialogState.h"

namespace ui
{
ModalDialogState::~ModalDialogState()
{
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

void ModalDialogState::handleAsyncUpdate()
{
    notifyListeners([](ModalDialogStateObserver& observer) { observer.modalDialogStateChanged(); });
}
} // namespace ui
