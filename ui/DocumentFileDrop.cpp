/*
 * Picks the first document file among the dropped paths and hands it to the opener for its kind.
 * Both the drag test and the drop itself refuse everything while the shared modal-dialog state
 * reports a modal dialog, so a drop cannot open a file behind a dialog.
 */
#include "ui/DocumentFileDrop.h"

#include "application/ApplicationFileOperations.h"
#include "file/FileExtensions.h"
#include "ui/ModalDialogState.h"

namespace x58316_ui
{
namespace
{
bool aModalDialogIsOpen()
{
    return ui::ModalDialogState::getInstance()->isModal();
}
} // namespace

std::optional<DroppedDocumentFile> findDroppedDocumentFile(const juce::StringArray& paths)
{
    namespace extensions = x58316_file::FileExtensions;
    // Paths are tried in order and the first match wins; with a text file, a program file and a
    // library file dropped in that order, the program file is opened.
    for (const auto& path : paths)
    {
        // A relative path would be taken against the working folder by the
        // framework's file class (with an assertion); drops give full paths.
        if (!juce::File::isAbsolutePath(path))
            continue;
        const juce::File file(path);
        if (file.hasFileExtension(extensions::library))
            return DroppedDocumentFile { DocumentFileKind::library, file };
        if (file.hasFileExtension(extensions::program))
            return DroppedDocumentFile { DocumentFileKind::program, file };
        if (file.hasFileExtension(extensions::preset))
            return DroppedDocumentFile { DocumentFileKind::preset, file };
    }
    return std::nullopt;
}

DocumentFileOpeners DocumentFileOpeners::application()
{
    return { &x58316_application::openLibraryFile, &x58316_application::openProgramFile,
             &x58316_application::openPresetFile };
}

bool isInterestedInDocumentFiles(const juce::StringArray& paths)
{
    return !aModalDialogIsOpen() && findDroppedDocumentFile(paths).has_value();
}

void openDroppedDocumentFiles(const juce::StringArray& paths, const DocumentFileOpeners& openers)
{
    // Checked again at drop time, because the drag test ran earlier.
    if (aModalDialogIsOpen())
        return;
    const auto dropped = findDroppedDocumentFile(paths);
    if (!dropped)
        return;
    // Each kind calls exactly one opener.
    switch (dropped->kind)
    {
    case DocumentFileKind::library:
        openers.openLibrary(dropped->file);
        break;
    case DocumentFileKind::program:
        openers.openProgram(dropped->file);
        break;
    case DocumentFileKind::preset:
        openers.openPreset(dropped->file);
        break;
    }
}
} // namespace x58316_ui
