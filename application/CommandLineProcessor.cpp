/*
 * Turns a command line into one file opening: the arguments pick a file and its kind, the name is
 * resolved, and the matching file operation runs. Only a library or program that actually loaded
 * sets startupProcess.fileOpened, which stops the automatic receive.
 */
#include "application/CommandLineProcessor.h"

#include "application/ApplicationFileOperations.h"
#include "application/ApplicationStartupProcess.h"
#include "application/CommandLineTokens.h"
#include "ui/ModalDialogState.h"

namespace x58316_application
{
void CommandLineProcessor::process(const juce::StringArray& arguments)
{
    if (ui::ModalDialogState::getInstance()->isModal())
        return;

    const auto toOpen = findFileToOpen(arguments);
    if (toOpen.kind == OpenableFileKind::none)
        return;
    const auto named = fileNamedBy(toOpen.path);
    if (!named)
    {
        // A name the system cannot follow opens nothing, as a missing file
        // opens nothing, and the user is told so in the same words.
        showReadErrorDialog(file::ReadError::openFile);
        return;
    }
    const auto& file = *named;

    switch (toOpen.kind)
    {
        case OpenableFileKind::library:
            if (openLibraryFile(file))
                startupProcess.fileOpened = true;
            return;
        case OpenableFileKind::program:
        {
            const int index = getFirstSelectedProgram();
            if (index < 0)
                return;
            // Called directly rather than through openProgramFile, so the first selected program
            // is used even when several are selected, and the error is shown here.
            const auto code = loadProgramFile(file, index);
            if (code == file::ReadError::noError)
                startupProcess.fileOpened = true;
            else
                showReadErrorDialog(code);
            return;
        }
        case OpenableFileKind::preset:
            // A preset import never sets fileOpened.
            openPresetFile(file);
            return;
        case OpenableFileKind::none:
            return;
    }
}
} // namespace x58316_application
