/*
 * Decides on and opens files dropped on the window. Both entry points refuse while a modal dialog
 * is showing and take the first name with an openable extension. The opener then resolves that
 * name through the platform and hands the file to the library, program or preset opener according
 * to its kind.
 */
#include "application/FileDrops.h"

#include "application/ApplicationFileOperations.h"
#include "application/CommandLineTokens.h"
#include "platform/FileNameResolution.h"
#include "ui/ModalDialogState.h"

namespace x58316_application
{
namespace
{
// Every dropped name is a path, so there are no option roles to skip, and the returned index stays
// -1.
FileToOpen firstOpenableFile(const juce::StringArray& files)
{
    for (const auto& path : files)
        if (const auto kind = openableFileKindOf(path); kind != OpenableFileKind::none)
            return { path, kind };
    return {};
}
} // namespace

bool isInterestedInDroppedFiles(const juce::StringArray& files)
{
    return !ui::ModalDialogState::getInstance()->isModal()
        && firstOpenableFile(files).kind != OpenableFileKind::none;
}

void openDroppedFiles(const juce::StringArray& files)
{
    if (ui::ModalDialogState::getInstance()->isModal())
        return;

    const auto toOpen = firstOpenableFile(files);
    if (toOpen.kind == OpenableFileKind::none)
        return;
    const auto named = platform::resolveFileName(toOpen.path);
    // A name the platform cannot resolve is reported to the user as a file-open read error instead
    // of being silently dropped.
    if (!named)
    {
        showReadErrorDialog(file::ReadError::openFile);
        return;
    }
    const auto& file = *named;
    switch (toOpen.kind)
    {
        case OpenableFileKind::library: openLibraryFile(file); return;
        case OpenableFileKind::program: openProgramFile(file); return;
        case OpenableFileKind::preset: openPresetFile(file); return;
        case OpenableFileKind::none: return;
    }
}
} // namespace x58316_application
