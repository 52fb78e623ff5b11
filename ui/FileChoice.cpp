#include "ui/FileChoice.h"

#include "file/FileExtensionChecker.h"
#include "file/ReadError.h"
#include "file/WriteError.h"
#include "platform/FileNameResolution.h"
#include "ui/AlertDialogComponent.h"
#include "ui/CDWXResource.h"
#include "ui/ModalDialogState.h"
#include "ui/ProgramDialog.h"

namespace ui
{
namespace
{
FileChooserAnswerer* installedAnswerer = nullptr;

std::optional<juce::File> showChooser(const FileChooserRequest& request)
{
    if (installedAnswerer != nullptr)
        return installedAnswerer->answer(request);

    juce::FileChooser chooser(request.title, juce::File(), request.pattern, true, false, nullptr);
    if (!chooser.showDialog(request.flags, nullptr))
        return std::nullopt;
    const auto chosen = chooser.getResult();
    if (chosen == juce::File())
        return std::nullopt;
    return chosen;
}

// Shown whatever else is open: the chooser that asked may itself run inside
// a dialog, and the file must not be replaced unasked.
bool confirmReplacing(const juce::File& file)
{
    ScopedModalDialog modal;
    AlertDialogComponent question(AlertDialogComponent::okCancelKind,
                                  CDWXResource::getString("FileReplaceCheckMessage") + "\n"
                                      + file.getFullPathName());
    return runProgramDialog(question, CDWXResource::getString("FileReplaceCheckTitle")) == 1;
}

// The open or write error of a chosen name the system cannot resolve (a
// folder on the way that cannot be searched, say). Shown whatever else is
// open, as the chooser that asked may itself run inside a dialog.
void showUnusableName(bool saving)
{
    ScopedModalDialog modal;
    AlertDialogComponent alert(AlertDialogComponent::okKind,
                               CDWXResource::getString(saving ? file::getWriteErrorKey(file::WriteError::openFile)
                                                              : file::getReadErrorKey(file::ReadError::openFile)));
    runProgramDialog(alert, CDWXResource::getString("CommonErrorDialogTitle"));
}
} // namespace

void setFileChooserAnswererForTesting(FileChooserAnswerer* answerer)
{
    installedAnswerer = answerer;
}

std::optional<juce::File> chooseFile(const juce::String& titleKey, const juce::String& pattern, int flags)
{
    const FileChooserRequest request { CDWXResource::getString(titleKey), pattern, flags };
    ScopedModalDialog modal;
    const auto chosen = showChooser(request);
    if (!chosen)
        return std::nullopt;
    if (auto resolved = platform::resolveFileName(chosen->getFullPathName()))
        return resolved;
    showUnusableName((flags & juce::FileBrowserComponent::saveMode) != 0);
    return std::nullopt;
}

std::optional<juce::File> chooseFileToSave(const juce::String& titleKey, const juce::String& extension)
{
    const file::FileExtensionChecker checker(extension);
    const auto chosen = chooseFile(titleKey, "*" + checker.getExtension(), FileChoiceFlags::save);
    if (!chosen)
        return std::nullopt;

    const auto target = checker.getFileWithExtension(*chosen);
    // The chooser warned only about the name as typed.
    if (target != *chosen && target.exists() && !confirmReplacing(target))
        return std::nullopt;
    return target;
}
} // namespace ui
