/*
 * Tears down the application's singletons between tests, and can start them again from nothing.
 * deleteApplicationServices deletes only the singletons that exist, in a fixed order.
 * forgetApplicationServicesAndPreferences also removes the preferences folder.
 * startApplicationServicesAfresh then sets up language and fonts and runs the start-up sequence,
 * so each test begins from the same state.
 */
#include "support/ApplicationServices.h"

#include "application/ApplicationFonts.h"
#include "application/ApplicationUndoManager.h"
#include "application/CurrentLanguageModel.h"
#include "application/DataEditStatus.h"
#include "application/DebugModeModel.h"
#include "application/DebugWindowManager.h"
#include "application/LastSavedFileStatus.h"
#include "application/PreferencesDataChangeBroadcaster.h"
#include "application/StartupSequence.h"
#include "data/CurrentProgramData.h"
#include "data/CurrentTuneOctData.h"
#include "data/CurrentTuneScaleData.h"
#include "data/DataCenter.h"
#include "data/DataChangeBroadcaster.h"
#include "data/PresetDataChangeBroadcaster.h"
#include "file/PresetFileManager.h"
#include "menu/ApplicationMenuManager.h"
#include "midi/MidiCommunicationManager.h"
#include "midi/MidiDeviceManager.h"
#include "preferences/PreferencesData.h"
#include "support/MessageLoop.h"
#include "ui/CDWXResource.h"
#include "ui/ModalDialogState.h"
#include "ui/RightPanePageModel.h"
#include "ui/SelectedProgramStatus.h"
#include "ui/SelectedTabStatus.h"
#include "ui/presetwindow/PresetWindowManager.h"

namespace testsupport
{
namespace
{
// hasInstance is checked first, so a singleton that was never made is skipped instead of being
// fetched through getInstance.
template <class T>
void deleteIfThere()
{
    if (T::hasInstance())
        delete T::getInstance();
}
} // namespace

void deleteApplicationServices()
{
    // Messages already queued are handled once before any service is deleted.
    pumpMessages(1);
    // The deletion order runs from the window managers and UI state, through data, files and
    // broadcasters, to resources and preferences, with the MIDI device manager last.
    deleteIfThere<x58316_debug::DebugWindowManager>();
    deleteIfThere<x58316_ui::PresetWindowManager>();
    deleteIfThere<x58316_ui::RightPanePageModel>();
    deleteIfThere<ui::SelectedTabStatus>();
    deleteIfThere<x58316_data::CurrentTuneOctData>();
    deleteIfThere<x58316_data::CurrentTuneScaleData>();
    deleteIfThere<x58316_midi::MidiCommunicationManager>();
    deleteIfThere<x58316_file::PresetFileManager>();
    deleteIfThere<application::LastSavedFileStatus>();
    deleteIfThere<application::DataEditStatus>();
    deleteIfThere<data::PresetDataChangeBroadcaster>();
    deleteIfThere<data::DataChangeBroadcaster>();
    deleteIfThere<x58316_menu::ApplicationMenuManager>();
    deleteIfThere<ui::ModalDialogState>();
    deleteIfThere<x58316_data::CurrentProgramData>();
    deleteIfThere<application::ApplicationUndoManager>();
    deleteIfThere<ui::SelectedProgramStatus>();
    deleteIfThere<x58316_application::DebugModeModel>();
    deleteIfThere<x58316_data::DataCenter>();
    deleteIfThere<application::PreferencesDataChangeBroadcaster>();
    deleteIfThere<CDWXResource>();
    deleteIfThere<x58316_preferences::PreferencesData>();
    deleteIfThere<midi::MidiDeviceManager>();
}

void forgetApplicationServicesAndPreferences()
{
    deleteApplicationServices();
    // The folder is removed only after the preferences singleton has been deleted above.
    x58316_preferences::PreferencesData::getPreferencesFolder().deleteRecursively();
}

void startApplicationServicesAfresh()
{
    forgetApplicationServicesAndPreferences();
    // Language and fonts are set up before the start-up sequence runs, on services and preferences
    // that were all just removed.
    x58316_application::initialiseLanguageAndFonts();
    x58316_application::runStartupSequence();
}
} // namespace testsupport
