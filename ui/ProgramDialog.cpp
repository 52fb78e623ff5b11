#include "ui/ProgramDialog.h"

#include "platform/WindowPlace.h"
#include "ui/ModalDialogState.h"
#include "ui/AskingWindow.h"

namespace ui
{
namespace
{
// The framework's dialog window as its modal dialogs are made (their own
// title bar with a close button, Escape closes), but made on the desktop only
// when it is shown in its place.
class ProgramDialogWindow : public juce::DialogWindow
{
public:
    ProgramDialogWindow(const juce::String& title, juce::Component& content)
        : juce::DialogWindow(title, juce::Colours::white, true, false)
    {
        setContentNonOwned(&content, true);
        setResizable(false, false);
        setUsingNativeTitleBar(false);
        // Centred on the main display.
        centreAroundComponent(nullptr, getWidth(), getHeight());
    }

    void closeButtonPressed() override { setVisible(false); }
    void inputAttemptWhenModal() override { bringModalWindowForward(); }
};
} // namespace

int runProgramDialog(juce::Component& content, const juce::String& title)
{
    ProgramDialogWindow dialog(title, content);
    return runModalDialog(dialog);
}

int runModalDialog(juce::Component& dialog)
{
    keepTheFocusOffBlockedWindows();
    platform::WindowPlace place(dialog);
    // The dialog belongs to the window it is asked from.
    place.show([&dialog](juce::ComponentPeer&) { belongToAskingWindow(dialog); });
    dialog.enterModalState(true);
    // From here until the loop returns: once the dialog is no longer modal,
    // it is closing.
    const ModalDialogState::ShownDialog shown(dialog);
    return dialog.runModalLoop();
}

void closeEnclosingDialog(juce::Component& component, int result)
{
    if (auto* dialog = component.findParentComponentOfClass<juce::DialogWindow>())
        dialog->exitModalState(result);
}

void passEscapeToEnclosingDialog(juce::TextEditor& editor)
{
    editor.onEscapeKey = [&editor] {
        // The dialog's own handling of the key, reached through the
        // component's public interface.
        if (juce::Component* dialog = editor.findParentComponentOfClass<juce::DialogWindow>())
            dialog->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    };
}
} // namespace ui
