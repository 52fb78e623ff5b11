#pragma once

#include <juce_events/juce_events.h>

#include "application/ListenerHolder.h"
#include "application/Singleton.h"

namespace ui
{
class ModalDialogStateObserver
{
public:
    virtual ~ModalDialogStateObserver() = default;
    virtual void modalDialogStateChanged() = 0;
};

// Whether one of the program's modal loops (dialog, file chooser,
// communication dialog) is running. While it is, commands, command lines and
// file drops are refused, and no second dialog is shown. Message thread only.
class ModalDialogState : public Singleton<ModalDialogState>,
                         public ListenerHolder<ModalDialogStateObserver>,
                         public juce::AsyncUpdater,
                         public juce::DeletedAtShutdown
{
public:
    ~ModalDialogState() override;

    bool isModal() const noexcept { return modal; }

    // The bracket around a modal loop. enterModal stores in wasModal whether
    // a dialog was already open; when it was, the caller shows nothing. The
    // matching leaveModal with the same wasModal clears the flag only for
    // the outermost bracket.
    void enterModal(bool& wasModal);
    void leaveModal(bool wasModal);

    // Sets the flag directly (for the paths that do not bracket); notifies
    // when it changes.
    void setModal(bool newModal);

    void handleAsyncUpdate() override;

private:
    bool modal = false;
};

// enterModal on construction, leaveModal on destruction.
class ScopedModalDialog
{
public:
    ScopedModalDialog() { ModalDialogState::getInstance()->enterModal(wasModal); }
    ~ScopedModalDialog() { ModalDialogState::getInstance()->leaveModal(wasModal); }

    // True when another modal dialog was open already: show nothing.
    bool anotherDialogIsOpen() const noexcept { return wasModal; }

    ScopedModalDialog(const ScopedModalDialog&) = delete;
    ScopedModalDialog& operator=(const ScopedModalDialog&) = delete;

private:
    bool wasModal = false;
};
} // namespace ui
