/*
 * Connects the library, program and preset files to the document held by the data center. Library
 * loads and saves go through platform::resolveFileName and record the resolved file, with the
 * undo-history position, in LastSavedFileStatus and DataEditStatus. A program load becomes one
 * undoable action. A preset import goes into the preset store, and then the preset list is rebuilt
 * from the store's index. The load*, save*File and importPreset functions show nothing themselves:
 * the open* and saveLibrary* wrappers add the unsaved-changes question and the error alerts.
 */
#include "application/ApplicationFileOperations.h"

#include "application/ApplicationUndoManager.h"
#include "application/DataEditStatus.h"
#include "application/LastSavedFileStatus.h"
#include "data/CurrentProgramData.h"
#include "data/DataCenter.h"
#include "data/DataChangeBroadcaster.h"
#include "data/PresetDataChangeBroadcaster.h"
#include "data/SetProgramDataAction.h"
#include "file/FileExtensions.h"
#include "file/LibraryFileFormat.h"
#include "file/LibraryFileReader.h"
#include "file/LibraryFileWriter.h"
#include "file/PresetFileManager.h"
#include "file/PresetFileReader.h"
#include "file/ProgramFileReader.h"
#include "platform/FileNameResolution.h"
#include "ui/AlertDialogComponent.h"
#include "ui/CDWXResource.h"
#include "ui/FileChoice.h"
#include "ui/ModalDialogState.h"
#include "ui/ProgramDialog.h"
#include "ui/SelectedProgramStatus.h"
#include "ui/TextKeyTable.h"

namespace x58316_application
{
namespace
{
// Assigning through the returned reference replaces the document in place, as loadLibraryFile
// does.
x58316_data::LibraryData& documentLibrary()
{
    return x58316_data::DataCenter::getInstance()->getLibraryData();
}

// The document equals the file as it stood at that position of the undo
// history.
void markDocumentSavedAs(const juce::File& file, application::DataEditStatus::HistoryPosition position)
{
    application::LastSavedFileStatus::getInstance()->setLastSavedFile(file.getFullPathName());
    application::DataEditStatus::getInstance()->markSavedAt(position);
}

application::DataEditStatus::HistoryPosition currentHistoryPosition()
{
    return application::DataEditStatus::getInstance()->getHistoryPosition();
}

// Writes the library, the document as it stood at that position of the undo
// history, to the file resolved as saveLibraryFile resolves it.
file::WriteError writeDocumentAsItStood(const juce::File& named, const x58316_data::LibraryData& library,
                                        application::DataEditStatus::HistoryPosition position)
{
    // A name that cannot be resolved is reported as openFile before any file is touched, so the
    // saved state stays as it was.
    const auto resolved = platform::resolveFileName(named.getFullPathName());
    if (!resolved)
        return file::WriteError::openFile;
    const auto& file = *resolved;
    x58316_file::LibraryFileWriter writer(library);
    const auto result = writer.write(file);
    // Only a full success records the file and the position; after a failed write the last saved
    // file and the edited state are unchanged.
    if (result == file::WriteError::noError)
        markDocumentSavedAs(file, position);
    return result;
}

// The text of the first child of entry whose tag is "File" (ignoring case).
juce::String storedFileNameOf(const juce::XmlElement& entry)
{
    // An entry without a "File" child gives an empty name.
    const auto* file = x58316_file::LibraryFileFormat::findChildIgnoringCase(entry, x58316_file::PresetFileManager::fileTag);
    return file != nullptr ? file->getAllSubText() : juce::String();
}

file::ReadError readStoredPreset(const juce::String& fileName, x58316_data::PresetData& preset)
{
    // The index is outside input: a name that is not a stored preset's
    // (a path, say) is not followed.
    if (!x58316_file::PresetFileManager::isStoredFileName(fileName))
        return file::ReadError::openFile;
    x58316_file::PresetFileReader reader(preset);
    return reader.read(x58316_file::PresetFileManager::getPresetFolder().getChildFile(fileName));
}

// Both the title and the text are looked up in the text table, so key is a table key and not
// display text.
void showErrorAlert(const juce::String& key)
{
    showAlert(CDWXResource::getString("CommonErrorDialogTitle"), CDWXResource::getString(key));
}
} // namespace

file::ReadError loadLibraryFile(const juce::File& named)
{
    // The name recorded for Save is the one the system read.
    const auto resolved = platform::resolveFileName(named.getFullPathName());
    if (!resolved)
        return file::ReadError::openFile;
    const auto& file = *resolved;
    // Read into a separate object, so a failed read leaves the document untouched.
    x58316_data::LibraryData loaded;
    x58316_file::LibraryFileReader reader(loaded);
    const auto result = reader.read(file);
    if (result != file::ReadError::noError)
        return result;

    // The document is replaced only after a successful read; listeners are then told
    // asynchronously and the current program is told that the library changed.
    documentLibrary() = loaded;
    data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    x58316_data::CurrentProgramData::getInstance()->libraryChanged();
    // The document is marked saved at the position current before the history is cleared; clearing
    // afterwards leaves no undo step that reaches back into the replaced library.
    markDocumentSavedAs(file, currentHistoryPosition());
    application::ApplicationUndoManager::getInstance()->clearUndoHistory();
    return file::ReadError::noError;
}

file::WriteError saveLibraryFile(const juce::File& named)
{
    // Saves the live document at the current position, while saveLibraryAs passes a snapshot taken
    // before its chooser opened.
    return writeDocumentAsItStood(named, documentLibrary(), currentHistoryPosition());
}

// The index is passed on unchecked; both callers pass an index taken from the selection.
file::ReadError loadProgramFile(const juce::File& file, int programIndex)
{
    x58316_data::ProgramData loaded;
    x58316_file::ProgramFileReader reader(loaded);
    const auto result = reader.read(file);
    if (result == file::ReadError::noError)
    {
        auto* undoManager = application::ApplicationUndoManager::getInstance();
        // The new transaction keeps the replacement a separate undo step from any edits before it.
        undoManager->beginNewTransaction("LoadProgram");
        undoManager->perform(new x58316_action::SetProgramDataAction(programIndex, loaded));
    }
    return result;
}

file::ReadError importPreset(const juce::File& file)
{
    // The DataID names the imported preset in the rebuilt list.
    x58316_data::PresetData incoming;
    // The file is read first to learn its DataID and to tell an unopenable file (openFile) apart
    // from other read failures. Those other failures are reported as failedToImportPresetData,
    // like a refusal by the store.
    const auto read = x58316_file::PresetFileReader(incoming).read(file);
    if (read == file::ReadError::openFile)
        return read;
    if (read != file::ReadError::noError || !x58316_file::PresetFileManager::getInstance()->importPresetFile(file))
        return file::ReadError::failedToImportPresetData;

    // Another stored preset that cannot be read is left out of the list; it
    // says nothing about this import.
    const auto rebuilt = rebuildPresetList();
    // Success means a preset with the same DataID (ignoring case) is in the rebuilt list. For
    // example, if the stored copy fails to read, it is not found, and the result is the rebuild's
    // first failure code, or failedToImportPresetData when the rebuild reported none.
    for (const auto& preset : x58316_data::DataCenter::getInstance()->getPresetLibrary().presets)
        if (preset.information.dataID.equalsIgnoreCase(incoming.information.dataID))
            return file::ReadError::noError;
    return rebuilt != file::ReadError::noError ? rebuilt : file::ReadError::failedToImportPresetData;
}

// The list is cleared first, so presets that fail to read drop out of it; an empty index gives an
// empty list and noError.
file::ReadError rebuildPresetList()
{
    auto& presets = x58316_data::DataCenter::getInstance()->getPresetLibrary().presets;
    presets.clear();

    // Only the first failure's code is kept: entries failing with openFile and then with another
    // code give openFile.
    auto firstFailure = file::ReadError::noError;
    for (const auto* entry : x58316_file::PresetFileManager::getInstance()->getIndex().getChildIterator())
    {
        x58316_data::PresetData preset;
        const auto result = readStoredPreset(storedFileNameOf(*entry), preset);
        if (result == file::ReadError::noError)
            presets.push_back(preset);
        else if (firstFailure == file::ReadError::noError)
            firstFailure = result;
    }

    // Announced even when some reads failed, as the list has been replaced either way.
    data::PresetDataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    x58316_data::CurrentProgramData::getInstance()->libraryChanged();
    return firstFailure;
}

bool saveLibrary()
{
    const auto path = application::LastSavedFileStatus::getInstance()->getLastSavedFile();
    // With no recorded file (nothing loaded or saved yet), Save becomes Save As.
    if (path.isEmpty())
        return saveLibraryAs();

    // Never through the framework's path parsing, which drops ".." as text.
    const auto result = saveLibraryFile(juce::File::createFileWithoutCheckingPath(path));
    if (result != file::WriteError::noError)
        showWriteErrorDialog(result);
    return result == file::WriteError::noError;
}

bool saveLibraryAs()
{
    // Returns false at once while another modal dialog is open, and no chooser is opened.
    if (ui::ModalDialogState::getInstance()->isModal())
        return false;

    // What is saved is the document as it is now; a change made while the
    // chooser is open stays a change not saved.
    const auto saved = std::make_unique<x58316_data::LibraryData>(documentLibrary());
    // The position is taken together with the snapshot, so success marks as saved the history
    // point the written data came from; an edit made later leaves the document edited.
    const auto position = currentHistoryPosition();
    const auto chosen = ui::chooseFileToSave("FileSaveLibraryTitle", x58316_file::FileExtensions::library);
    // A cancelled chooser writes nothing and shows nothing.
    if (!chosen)
        return false;

    const auto result = writeDocumentAsItStood(*chosen, *saved, position);
    if (result != file::WriteError::noError)
        showWriteErrorDialog(result);
    return result == file::WriteError::noError;
}

// Returns front() of the selection as the selection status holds it.
int getFirstSelectedProgram()
{
    const auto& selection = ui::SelectedProgramStatus::getInstance()->getSelection();
    return selection.empty() ? -1 : selection.front();
}

int confirmDiscardChanges()
{
    if (!application::DataEditStatus::getInstance()->isEdited())
        return goOn;

    // The answer stays 0 when another dialog is already open, and the switch maps 0 to
    // stopCancelled.
    int answer = 0;
    {
        // The guard ends with this block, before the answer is acted on, so the Save that may
        // follow runs with the guard gone.
        ui::ScopedModalDialog modal;
        if (!modal.anotherDialogIsOpen())
        {
            AlertDialogComponent question(AlertDialogComponent::yesNoCancelKind,
                                          CDWXResource::getString("FileDiscardCheckMessage"));
            answer = ui::runProgramDialog(question, CDWXResource::getString("FileDiscardCheckTitle"));
        }
    }

    // 1 is Yes, 2 is No and 0 is Cancel; any other value from runProgramDialog gives stopOther.
    switch (answer)
    {
        case 1:
            // A Yes whose save did not write, whether it failed or was cancelled in Save As, stops
            // the caller with the changes kept.
            return saveLibrary() ? goOn : stopCancelled;
        case 2:
            return goOn;
        case 0:
            return stopCancelled;
        default:
            return stopOther;
    }
}

bool openLibraryFile(const juce::File& file)
{
    // Any answer but goOn, including stopOther, leaves the document as it is and shows nothing
    // more.
    if (confirmDiscardChanges() != goOn)
        return false;
    const auto result = loadLibraryFile(file);
    if (result != file::ReadError::noError)
        showReadErrorDialog(result);
    return result == file::ReadError::noError;
}

void openProgramFile(const juce::File& file)
{
    const auto& selection = ui::SelectedProgramStatus::getInstance()->getSelection();
    // With no program or several programs selected, the file is ignored and no alert is shown.
    if (selection.size() != 1)
        return;
    const auto result = loadProgramFile(file, selection.front());
    if (result != file::ReadError::noError)
        showReadErrorDialog(result);
}

bool openPresetFile(const juce::File& file)
{
    const auto result = importPreset(file);
    if (result != file::ReadError::noError)
        showReadErrorDialog(result);
    return result == file::ReadError::noError;
}

void showReadErrorDialog(file::ReadError code)
{
    const auto key = file::getReadErrorKey(code);
    showErrorAlert(key.isNotEmpty() ? key : juce::String(ui::unknownResultKey));
}

void showWriteErrorDialog(file::WriteError code)
{
    const auto key = file::getWriteErrorKey(code);
    showErrorAlert(key.isNotEmpty() ? key : juce::String(ui::unknownResultKey));
}
} // namespace x58316_application
