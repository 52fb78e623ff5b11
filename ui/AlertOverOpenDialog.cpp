#include "ui/AlertOverOpenDialog.h"

#include "ui/AlertDialogComponent.h"
#include "ui/ModalDialogState.h"
#include "ui/ProgramDialog.h"

namespace ui
{
void showAlertOverOpenDialog(const juce::String& title, const juce::String& message)
{
    // The bracket finds the raising dialog open and so leaves the state set
    // when the alert closes.
    ScopedModalDialog modal;
    AlertDialogComponent alert(AlertDialogComponent::okKind, message);
    runProgramDialog(alert, title);
}
} // namespace ui
