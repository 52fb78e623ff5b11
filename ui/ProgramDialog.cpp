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
} // namespace ui
