#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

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
//
// A dialog's loop ends some time after the user closed it: its window is
// gone and the other windows take keys again before the loop has returned
// (and the caller has used the answer). That time is "closing"; a command
// given then runs once the loop has returned, rather than not at all.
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

    // A dialog whose modal loop runs in the bracket, while this lives (see
    // ui::runModalDialog); made once the dialog is modal.
    class ShownDialog
    {
    public:
        explicit ShownDialog(juce::Component& dialog);
        ~ShownDialog();

        ShownDialog(const ShownDialog&) = delete;
        ShownDialog& operator=(const ShownDialog&) = delete;

    private:
        juce::Component::SafePointer<juce::Component> dialog;
    };

    // In a bracket whose dialogs have all been closed, though the bracket
    // has not ended yet.
    bool isClosing() const;

    // Runs the action from the message loop once no bracket is open; now
    // (from the message loop) when none is.
    void runOnceNoDialogIsOpen(std::function<void()> action);

    void handleAsyncUpdate() override;

private:
    bool modal = false;
    std::vector<juce::Component::SafePointer<juce::Component>> shownDialogs;
    std::vector<std::function<void()>> waiting;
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
