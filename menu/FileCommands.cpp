#include "menu/FileCommands.h"

#include "application/ApplicationFileOperations.h"
#include "application/ApplicationUndoManager.h"
#include "application/DataEditStatus.h"
#include "application/LastSavedFileStatus.h"
#include "data/CurrentProgramData.h"
#include "data/DataCenter.h"
#include "data/DataChangeBroadcaster.h"
#include "file/FileExtensions.h"
#include "menu/ApplicationMenuCommands.h"
#include "ui/FileChoice.h"

namespace x58316_menu
{
using namespace x58316_application;

bool performFileNew(ApplicationMenuCommands&)
{
    if (confirmDiscardChanges() != goOn)
        return true;

    x58316_data::DataCenter::getInstance()->getLibraryData().initialize();
    data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    application::DataEditStatus::getInstance()->markSaved();
    x58316_data::CurrentProgramData::getInstance()->libraryChanged();
    application::LastSavedFileStatus::getInstance()->setLastSavedFile({});
    application::ApplicationUndoManager::getInstance()->clearUndoHistory();
    return true;
}

bool performFileOpen(ApplicationMenuCommands&)
{
    if (confirmDiscardChanges() == goOn)
    {
        if (const auto chosen = ApplicationMenuCommands::chooseFile(
                "FileOpenLibraryTitle", "*" + x58316_file::FileExtensions::library, ui::FileChoiceFlags::open))
        {
            const auto result = loadLibraryFile(*chosen);
            if (result != file::ReadError::noError)
                showReadErrorDialog(result);
        }
    }
    data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    return true;
}

bool performFileSave(ApplicationMenuCommands&)
{
    saveLibrary();
    return true;
}

bool performFileSaveAs(ApplicationMenuCommands&)
{
    saveLibraryAs();
    return true;
}

bool performFileLoadProgram(ApplicationMenuCommands&)
{
    const int program = getFirstSelectedProgram();
    if (program >= 0)
    {
        if (const auto chosen = ApplicationMenuCommands::chooseFile(
                "FileLoadProgramTitle", "*" + x58316_file::FileExtensions::program, ui::FileChoiceFlags::open))
        {
            const auto result = loadProgramFile(*chosen, program);
            if (result != file::ReadError::noError)
                showReadErrorDialog(result);
        }
    }
    data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    return true;
}

bool performFileSaveProgram(ApplicationMenuCommands&)
{
    // Will write the first selected program to a chosen ".qarnprog" file.
    return true;
}

bool performFileLoadTuning(ApplicationMenuCommands&)
{
    // Will read a user octave or user scale file into the selected user
    // tuning as one undoable step.
    return true;
}

bool performFileSaveTuning(ApplicationMenuCommands&)
{
    // Will write the selected user tuning to a chosen tuning file.
    return true;
}

bool performFileImportTuningWindow(ApplicationMenuCommands&)
{
    // Will show the tuning import dialog.
    return true;
}

bool performFileImportTuning(ApplicationMenuCommands&)
{
    // Will import a Scala scale into the selected user tuning.
    return true;
}

bool performFileImportTuningMap(ApplicationMenuCommands&)
{
    // Will load a Scala keyboard map for later imports.
    return true;
}

bool performFileExportTuning(ApplicationMenuCommands&)
{
    // Will export the selected user tuning as a Scala scale and keyboard map.
    return true;
}

bool performFileImportPresetFile(ApplicationMenuCommands&)
{
    // The chosen file is imported as chosen: its name is not rewritten.
    if (const auto chosen = ApplicationMenuCommands::chooseFile(
            "FileImportPresetTitle", "*" + x58316_file::FileExtensions::preset, ui::FileChoiceFlags::open))
        openPresetFile(*chosen);
    return true;
}

bool performFileImportVoicingEditorFile(ApplicationMenuCommands&)
{
    // Will replace the library with one read from the older editor's file.
    return true;
}

bool performFileSavePreset(ApplicationMenuCommands&)
{
    // Will write the library's programs as a preset file with information
    // asked for in the preset information dialog.
    return true;
}

bool performFileExit(ApplicationMenuCommands&)
{
    if (confirmDiscardChanges() != goOn)
        return false;
    juce::MessageManager::getInstance()->stopDispatchLoop();
    return true;
}

bool performFileTuningTemplate(ApplicationMenuCommands&)
{
    // Will show the tuning template dialog.
    return true;
}
} // namespace x58316_menu
