/*
 * Creates the application's singletons in a fixed order and then configures them from preferences
 * and resources. It ends with a library reset and a rebuild of the preset list. Most getInstance
 * calls are made only for their side effect of creating the instance. Because the instances are
 * deleted newest first, the creation order also sets the order in which they are deleted at
 * shut-down.
 */
#include "application/StartupSequence.h"

#include "application/ApplicationFileOperations.h"
#include "application/ApplicationFonts.h"
#include "application/ApplicationUndoManager.h"
#include "application/CurrentLanguageModel.h"
#include "application/DataEditStatus.h"
#include "application/DebugModeModel.h"
#include "application/JapaneseFrameworkTexts.h"
#include "application/LastSavedFileStatus.h"
#include "application/MidiPortPreferences.h"
#include "application/PreferencesDataChangeBroadcaster.h"
#include "data/CurrentProgramData.h"
#include "data/DataCenter.h"
#include "data/DataChangeBroadcaster.h"
#include "data/PresetDataChangeBroadcaster.h"
#include "file/PresetFileManager.h"
#include "menu/ApplicationMenuManager.h"
#include "midi/MidiDeviceManager.h"
#include "preferences/PreferencesData.h"
#include "ui/CDWXResource.h"
#include "ui/ModalDialogState.h"
#include "ui/SelectedProgramStatus.h"

namespace x58316_application
{
void runStartupSequence()
{
    // Defaults are written before any service below reads a preference.
    x58316_preferences::PreferencesData::getInstance()->writeDefaults();

    CDWXResource::getInstance();
    midi::MidiDeviceManager::getInstance();
    application::PreferencesDataChangeBroadcaster::getInstance();
    x58316_data::DataCenter::getInstance();

    DebugModeModel::getInstance()->readMarkerFiles();

    // The undo manager before everything that registers with it, so that
    // those are deleted first at shut-down.
    ui::SelectedProgramStatus::getInstance();
    application::ApplicationUndoManager::getInstance();
    x58316_data::CurrentProgramData::getInstance();
    ui::ModalDialogState::getInstance();
    x58316_menu::ApplicationMenuManager::getInstance();
    data::DataChangeBroadcaster::getInstance();
    data::PresetDataChangeBroadcaster::getInstance();
    application::DataEditStatus::getInstance();
    application::LastSavedFileStatus::getInstance();

    // The family is set directly on the manager, and applyMidiPortPreferences does not touch this
    // field.
    midi::MidiDeviceManager::getInstance()->familyId = instrumentFamilyId;

    registerApplicationFonts();
    applyMidiPortPreferences();
    applyProgramListFontHeight();

    // This runs before the library is initialized and the preset list is rebuilt, so the rebuild
    // sees any factory preset imported here.
    importFactoryPresetIfStoreIsEmpty();

    // The flag is compared with 1, so only that exact value installs the Japanese texts.
    if (CurrentLanguageModel::getInstance()->isJapanese == 1)
        installJapaneseFrameworkTexts();

    application::ApplicationUndoManager::getInstance()->useApplicationLimits();
    x58316_data::DataCenter::getInstance()->getLibraryData().initialize();
    rebuildPresetList();
}

bool importFactoryPresetIfStoreIsEmpty()
{
    auto* store = x58316_file::PresetFileManager::getInstance();
    // Any child element in the index counts as a stored preset, and then nothing is imported.
    if (store->getIndex().getNumChildElements() > 0)
        return false;

    const auto factoryPreset = x58316_file::PresetFileManager::findFactoryPresetFile();
    // The && short-circuits, so a missing factory file returns false without calling
    // importPresetFile.
    return factoryPreset.existsAsFile() && store->importPresetFile(factoryPreset);
}
} // namespace x58316_application
