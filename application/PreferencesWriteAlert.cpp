/*
 * Turns a preferences write problem into alert text and routes each reported problem to an alert
 * shown only when no modal dialog is open. startTellingPreferencesWriteProblems registers a
 * callback with PreferencesData. stopTellingPreferencesWriteProblems replaces that callback with
 * an empty one, and first checks that PreferencesData still exists.
 */
#include "application/PreferencesWriteAlert.h"

#include "preferences/PreferencesData.h"
#include "ui/AlertDialogComponent.h"
#include "ui/CDWXResource.h"
#include "ui/ModalDialogState.h"

namespace x58316_application
{
namespace
{
using Problem = x58316_preferences::PreferencesWriteProblem;

juce::String whatStandsInTheWay(Problem::Kind kind)
{
    switch (kind)
    {
        case Problem::Kind::readOnlyFile:
            return CDWXResource::getString("PreferencesFileReadOnly");
        case Problem::Kind::notAFile:
            return CDWXResource::getString("PreferencesFileNotAFile");
        case Problem::Kind::othersFile:
            return CDWXResource::getString("PreferencesFileOfOthers");
        case Problem::Kind::folderNotWritable:
            return CDWXResource::getString("PreferencesFolderNotWritable");
        case Problem::Kind::refusedBySystem:
            return CDWXResource::getString("PreferencesFileRefusedBySystem");
        case Problem::Kind::unreadableFileKept:
            return CDWXResource::getString("PreferencesFileUnreadableKept");
        // saveFailed and none fall through to the generic not-written text, as does any value the
        // switch does not list.
        case Problem::Kind::saveFailed:
        case Problem::Kind::none:
            break;
    }
    return CDWXResource::getString("PreferencesFileNotWritten");
}

// Shown once no dialog is open: the alert would show nothing over another.
void showWhenNoDialogIsOpen(const juce::String& message)
{
    ui::ModalDialogState::getInstance()->runOnceNoDialogIsOpen([message] {
        // An earlier action may have opened a dialog that is still open.
        if (ui::ModalDialogState::getInstance()->isModal())
        {
            // Rather than show over the open dialog, the callback queues itself again, so it keeps
            // waiting until a check finds no dialog modal.
            showWhenNoDialogIsOpen(message);
            return;
        }
        showAlert(CDWXResource::getString("PreferencesNotSavedTitle"), message);
    });
}
} // namespace

juce::String describePreferencesWriteProblem(const Problem& problem)
{
    // The reason line and the full path each end in a newline. For example, a read-only file gives
    // the read-only text, the path, a blank line and then the not-kept-at-quit text.
    auto message = whatStandsInTheWay(problem.kind) + "\n" + problem.file.getFullPathName() + "\n";
    if (problem.kind == Problem::Kind::refusedBySystem && problem.systemReason.isNotEmpty())
        message << "(" << problem.systemReason << ")\n";
    // Only a failed save carries a write error, which is mapped to a resource key for its text.
    if (problem.kind == Problem::Kind::saveFailed)
        message << CDWXResource::getString(file::getWriteErrorKey(problem.writeError)) << "\n";
    // The unreadable file stays the only copy for the whole run, whatever
    // becomes of it meanwhile.
    message << "\n"
            << (problem.kind == Problem::Kind::unreadableFileKept
                    ? CDWXResource::getString("PreferencesNotKeptThisRun")
                    : CDWXResource::getString("PreferencesNotKeptAtQuit"));
    return message;
}

void startTellingPreferencesWriteProblems()
{
    x58316_preferences::PreferencesData::getInstance()->tellWriteProblemTo(
        [](const Problem& problem) { showWhenNoDialogIsOpen(describePreferencesWriteProblem(problem)); });
}

void stopTellingPreferencesWriteProblems()
{
    // Checking hasInstance first keeps getInstance from creating a new PreferencesData during
    // shut-down just to clear the callback.
    if (x58316_preferences::PreferencesData::hasInstance())
        x58316_preferences::PreferencesData::getInstance()->tellWriteProblemTo({});
}
} // namespace x58316_application
