#include "ui/ProgramDialog.h"

namespace ui
{
int runProgramDialog(juce::Component& content, const juce::String& title)
{
    return juce::DialogWindow::showModalDialog(title, &content, nullptr, juce::Colours::white, true, false, false);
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
