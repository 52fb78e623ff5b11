/*
 * Implements the File menu: library, program and tuning files, Scala import and export, presets,
 * the older editor's library import, and Exit. Commands that replace the whole library first ask
 * about unsaved changes. Afterwards they announce the new data and reset the edit status, the
 * remembered file and the undo history. Commands that change one tuning go through a named
 * undoable action on the tuning selected when the command starts. Read and write results become
 * error dialogs, and successful Scala reads announce the changed data through the data change
 * broadcaster.
 */
#include "menu/FileCommands.h"

#include <cstring>

#include "application/ApplicationFileOperations.h"
#include "application/ApplicationUndoManager.h"
#include "application/DataEditStatus.h"
#include "application/LastSavedFileStatus.h"
#include "data/CurrentProgramData.h"
#include "data/DataCenter.h"
#include "data/DataChangeBroadcaster.h"
#include "data/PresetData.h"
#include "data/SetTuneOctDataAction.h"
#include "data/SetTuneScaleDataAction.h"
#include "data/UserTuning.h"
#include "file/FileExtensions.h"
#include "file/OctScalaFileWriter.h"
#include "file/PresetFileWriter.h"
#include "file/ProgramFileWriter.h"
#include "file/ScalaDataImporter.h"
#include "file/ScaleScalaFileWriter.h"
#include "file/TuneMapState.h"
#include "file/TuneOctFileReader.h"
#include "file/TuneOctFileWriter.h"
#include "file/TuneScaleFileReader.h"
#include "file/TuneScaleFileWriter.h"
#include "file/VoicingEditorLibraryDataImporter.h"
#include "menu/ApplicationMenuCommands.h"
#include "platform/MessageLoopStop.h"
#include "ui/FileChoice.h"
#include "ui/ModalDialogState.h"
#include "ui/PresetInformationEditComponent.h"
#include "ui/tuningeditor/TuningImportComponent.h"
#include "ui/tuningeditor/TuningTemplateComponent.h"

namespace x58316_menu
{
using namespace x58316_application;

namespace
{
// Looked up on each call, so every command works on the library the data center holds at that
// moment.
x58316_data::LibraryData& documentLibrary()
{
    return x58316_data::DataCenter::getInstance()->getLibraryData();
}

// After the document's library was replaced whole (New, the older editor's
// import): a new, unnamed, unedited document that cannot be undone.
void documentReplaced()
{
    // The update is asynchronous, so listeners run after the status, file and undo resets below
    // have taken effect.
    data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    // Marking it saved makes the fresh library count as unedited, so discarding it later asks
    // nothing.
    application::DataEditStatus::getInstance()->markSaved();
    x58316_data::CurrentProgramData::getInstance()->libraryChanged();
    // An empty file clears the remembered file of the previous document.
    application::LastSavedFileStatus::getInstance()->setLastSavedFile({});
    // Earlier undo steps would apply to a library that has since been replaced, so the history is
    // emptied.
    application::ApplicationUndoManager::getInstance()->clearUndoHistory();
}

// Each call begins its own transaction, so the action becomes one separate undo step named
// transactionName.
void performUndoable(const juce::String& transactionName, juce::UndoableAction* action)
{
    auto* undoManager = application::ApplicationUndoManager::getInstance();
    undoManager->beginNewTransaction(transactionName);
    undoManager->perform(action);
}

// Only a success triggers the broadcast. A failure shows its dialog and announces nothing.
void reportRead(file::ReadError result)
{
    if (result != file::ReadError::noError)
        showReadErrorDialog(result);
    else
        data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
}

void reportWrite(file::WriteError result)
{
    if (result != file::WriteError::noError)
        showWriteErrorDialog(result);
}

// "*.a;*.b" for the extensions ".a" and ".b".
juce::String patternOf(const juce::StringArray& extensions)
{
    juce::StringArray patterns;
    for (const auto& extension : extensions)
        patterns.add("*" + extension);
    // Joining with semicolons gives the multi-pattern filter the chooser takes.
    return patterns.joinIntoString(";");
}

std::optional<juce::File> chooseScalaScaleFile(const x58316_data::UserTuning& target)
{
    // The title key depends on whether the target is an octave or a scale. The filter is always
    // the single Scala scale extension.
    return ApplicationMenuCommands::chooseFile(target.isOctave ? "FileImportTuneOctTitle" : "FileImportTuneScaleTitle",
                                               "*" + x58316_file::FileExtensions::scalaScale,
                                               ui::FileChoiceFlags::open);
}

std::optional<juce::File> chooseKeyboardMapFile(const x58316_data::UserTuning& target)
{
    return ApplicationMenuCommands::chooseFile(
        target.isOctave ? "FileImportTuneMapOctTitle" : "FileImportTuneMapScaleTitle",
        "*" + x58316_file::FileExtensions::scalaKeyboardMapping, ui::FileChoiceFlags::open);
}

// Turns a cancelled chooser into an empty File for the import dialog's callbacks, which return a
// File rather than an optional.
juce::File chosenOrNone(const std::optional<juce::File>& chosen)
{
    return chosen.value_or(juce::File());
}

// Reads a user tuning file (ours or a sibling's) into the tuning at index
// as one undoable step; a failed read changes nothing.
template <class Tuning, class Reader, class SetAction>
void loadTuning(const char* titleKey, const juce::StringArray& extensions, const char* transactionName, int index)
{
    // The chooser is opened with openSeveral, yet only the one File it returns is read.
    const auto chosen =
        ApplicationMenuCommands::chooseFile(titleKey, patternOf(extensions), ui::FileChoiceFlags::openSeveral);
    if (!chosen)
        return;
    // The read fills a fresh object, so the library's tuning stays untouched until the undoable
    // action applies it.
    Tuning loaded;
    const auto result = Reader(loaded).read(*chosen);
    if (result != file::ReadError::noError)
    {
        showReadErrorDialog(result);
        return;
    }
    // The action is given the index fixed by the caller, not the selection at this later moment.
    performUndoable(transactionName, new SetAction(index, loaded));
}

// The tuning dialogs take the commands' look and feel, its colours as at
// start-up. False when another dialog was open.
bool showWithDialogLookAndFeel(ApplicationMenuCommands& commands, std::unique_ptr<juce::Component> content,
                               const juce::String& titleKey)
{
    auto& lookAndFeel = commands.getDialogLookAndFeel();
    // The colour scheme is set again on each show, before the content takes the look and feel.
    lookAndFeel.setColourScheme();
    content->setLookAndFeel(&lookAndFeel);
    // Only whether the dialog was shown is reported; how it was closed is ignored.
    return ApplicationMenuCommands::showCommandDialog(std::move(content), titleKey).has_value();
}
} // namespace

bool performFileNew(ApplicationMenuCommands&)
{
    // Any answer other than goOn leaves the document as it is, but the command still counts as
    // handled.
    if (confirmDiscardChanges() != goOn)
        return true;
    // The library is reset in place; documentReplaced then announces it and resets status and
    // undo.
    documentLibrary().initialize();
    documentReplaced();
    return true;
}

bool performFileOpen(ApplicationMenuCommands&)
{
    if (confirmDiscardChanges() == goOn)
    {
        if (const auto chosen = ApplicationMenuCommands::chooseFile(
                "FileOpenLibraryTitle", "*" + x58316_file::FileExtensions::library, ui::FileChoiceFlags::open))
        {
            // A failed load only shows its dialog. What loadLibraryFile leaves in the library is
            // not checked here.
            const auto result = loadLibraryFile(*chosen);
            if (result != file::ReadError::noError)
                showReadErrorDialog(result);
        }
    }
    // The broadcast runs whether the user cancelled, the load failed or it succeeded.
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
    // A negative value means no program is selected. Then no chooser is shown, but the broadcast
    // below still runs.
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
    const int program = getFirstSelectedProgram();
    if (program < 0)
        return true;
    // The program is copied before the chooser opens, so the file gets the program as it was when
    // the command was given.
    const auto saved = documentLibrary().getProgramData(program);
    if (const auto chosen = ui::chooseFileToSave("FileSaveProgramTitle", x58316_file::FileExtensions::program))
        reportWrite(x58316_file::ProgramFileWriter(saved).write(*chosen));
    return true;
}

bool performFileLoadTuning(ApplicationMenuCommands&)
{
    // The target is fixed before the chooser opens and is passed down as an index, so the loaded
    // tuning goes where the user was when starting.
    const auto target = x58316_data::UserTuning::selected();
    if (target.isOctave)
        loadTuning<x58316_data::TuneOctData, x58316_file::TuneOctFileReader, x58316_action::SetTuneOctDataAction>(
            "FileLoadTuneOctTitle", x58316_file::FileExtensions::tuneOctFiles, "LoadTuneOct", target.index);
    else
        loadTuning<x58316_data::TuneScaleData, x58316_file::TuneScaleFileReader, x58316_action::SetTuneScaleDataAction>(
            "FileLoadTuneScaleTitle", x58316_file::FileExtensions::tuneScaleFiles, "LoadTuneScale", target.index);
    return true;
}

bool performFileSaveTuning(ApplicationMenuCommands&)
{
    // What is written is the tuning as the library holds it, not the edit
    // buffer.
    const auto target = x58316_data::UserTuning::selected();
    if (target.isOctave)
    {
        const auto saved = documentLibrary().getTuneOctData(target.index);
        // A cancelled chooser writes nothing and shows nothing.
        if (const auto chosen = ui::chooseFileToSave("FileSaveTuneOctTitle", x58316_file::FileExtensions::tuneOct))
            reportWrite(x58316_file::TuneOctFileWriter(saved).write(*chosen));
        return true;
    }
    const auto saved = documentLibrary().getTuneScaleData(target.index);
    if (const auto chosen = ui::chooseFileToSave("FileSaveTuneScaleTitle", x58316_file::FileExtensions::tuneScale))
        reportWrite(x58316_file::TuneScaleFileWriter(saved).write(*chosen));
    return true;
}

bool performFileImportTuningWindow(ApplicationMenuCommands& commands)
{
    // The dialog shows a failed import over itself: an alert of ours would
    // refuse to open while the dialog is modal.
    const auto target = x58316_data::UserTuning::selected();
    // Each callback captures the target by value and opens its chooser when the dialog asks. A
    // cancel reaches the dialog as an empty File.
    auto content = std::make_unique<TuningImportComponent>(
        TuningImportComponent::makeScalaImport(target, [target] { return chosenOrNone(chooseScalaScaleFile(target)); }),
        TuningImportComponent::makeMapImport([target] { return chosenOrNone(chooseKeyboardMapFile(target)); }));
    return showWithDialogLookAndFeel(commands, std::move(content), "ImportTuningDialogTitle");
}

bool performFileImportTuning(ApplicationMenuCommands&)
{
    importScalaTuning();
    return true;
}

bool performFileImportTuningMap(ApplicationMenuCommands&)
{
    importTuningMap();
    return true;
}

bool performFileExportTuning(ApplicationMenuCommands&)
{
    exportTuning();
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
    // The import replaces the whole document, so unsaved changes are asked
    // about first, as Open does.
    if (confirmDiscardChanges() != goOn)
        return true;

    // The chosen file is read as chosen: its name is not rewritten.
    const auto chosen = ApplicationMenuCommands::chooseFile(
        "FileImportVeTitle", "*" + x58316_file::FileExtensions::olderEditorLibrary, ui::FileChoiceFlags::open);
    // Cancelling the chooser leaves the document as it was, even though discarding changes was
    // already confirmed.
    if (!chosen)
        return true;

    // The importer may have copied programs before it fails: only a whole
    // import replaces the document.
    x58316_data::LibraryData imported;
    const auto result = x58316_file::VoicingEditorLibraryDataImporter(imported).read(*chosen);
    if (result != file::ReadError::noError)
    {
        showReadErrorDialog(result);
        return true;
    }
    // Reached only after a complete import; the whole library is copied over the document's.
    documentLibrary() = imported;
    documentReplaced();
    return true;
}

bool performFileSavePreset(ApplicationMenuCommands&)
{
    // The preset carries the programs' sounds only, not their texts: those
    // of the document as it is when the command is given.
    x58316_data::PresetData preset;
    // Preset program i takes document program i, for i from 0 to numPrograms - 1; only image bytes
    // and hash are copied.
    for (int i = 0; i < x58316_data::PresetData::numPrograms; ++i)
    {
        const auto& source = documentLibrary().getProgramData(i);
        auto& target = preset.getProgramData(i);
        std::memcpy(target.image, source.image, sizeof(target.image));
        target.hash = source.hash;
    }

    const auto chosen = ui::chooseFileToSave("FileSavePresetTitle", x58316_file::FileExtensions::preset);
    // The file is chosen before the information is asked. Cancelling either step writes nothing.
    if (!chosen)
        return true;
    const auto information = x58316_ui::askForPresetInformation();
    if (!information)
        return true;
    preset.information = *information;
    reportWrite(x58316_file::PresetFileWriter(preset).write(*chosen));
    return true;
}

bool performFileExit(ApplicationMenuCommands&)
{
    if (confirmDiscardChanges() != goOn)
        return false;
    // Reached only after the user agreed to go on; stopping the message loop ends the
    // application's run.
    platform::stopMessageLoop();
    return true;
}

bool performFileTuningTemplate(ApplicationMenuCommands& commands)
{
    // Every choice in the dialog is applied by the dialog itself, to the
    // tuning selected now.
    return showWithDialogLookAndFeel(
        commands, std::make_unique<TuningTemplateComponent>(x58316_data::UserTuning::selected()),
        "TuningTemplateDialogTitle");
}

void importScalaTuning()
{
    // The target is fixed before the chooser opens and is handed by value to the importer.
    const auto target = x58316_data::UserTuning::selected();
    const auto chosen = chooseScalaScaleFile(target);
    if (!chosen)
        return;
    // The importer works on the target it was given. A success triggers the broadcast through
    // reportRead.
    reportRead(x58316_file::ScalaDataImporter(target).read(*chosen));
}

void importTuningMap()
{
    const auto chosen = chooseKeyboardMapFile(x58316_data::UserTuning::selected());
    if (!chosen)
        return;
    // A successful read is announced like a scale import, though it changes only the keyboard map
    // in effect.
    reportRead(x58316_file::readTuneMapFile(*chosen));
}

namespace
{
// Writes the Scala scale file, then asks for the keyboard map's file and
// writes the map; no map is asked for when the scale could not be written.
template <class Writer>
void exportScalaFiles(Writer& writer, bool octave)
{
    const auto scaleFile = ui::chooseFileToSave(
        octave ? "FileExportTuneOctScalaTitle" : "FileExportTuneScaleScalaTitle", x58316_file::FileExtensions::scalaScale);
    if (!scaleFile)
        return;
    // The same writer writes the scale and later the map, so both come from the tuning it was
    // built on.
    const auto scaleResult = writer.write(*scaleFile);
    if (scaleResult != file::WriteError::noError)
    {
        showWriteErrorDialog(scaleResult);
        return;
    }

    const auto mapFile = ui::chooseFileToSave(octave ? "FileExportTuneOctMapTitle" : "FileExportTuneScaleMapTitle",
                                              x58316_file::FileExtensions::scalaKeyboardMapping);
    if (!mapFile)
        return;
    // A failure writing the map shows its dialog. The scale file already written stays.
    reportWrite(writer.writeKeyboardMap(*mapFile));
}
} // namespace

void exportTuning()
{
    // No chooser is opened while a modal dialog is showing; the command returns without a message.
    if (ui::ModalDialogState::getInstance()->isModal())
        return;

    const auto target = x58316_data::UserTuning::selected();
    if (target.isOctave)
    {
        // A local copy of the tuning goes to the writer, so edits made while the choosers are open
        // do not reach the files.
        const auto exported = documentLibrary().getTuneOctData(target.index);
        x58316_file::OctScalaFileWriter writer(exported);
        exportScalaFiles(writer, true);
    }
    else
    {
        const auto exported = documentLibrary().getTuneScaleData(target.index);
        x58316_file::ScaleScalaFileWriter writer(exported);
        exportScalaFiles(writer, false);
    }
}
} // namespace x58316_menu
