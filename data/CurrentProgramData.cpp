/*
 * Holds which program is current (a library program, a preset program, or none) and returns that
 * program. Observers are notified through the async updater. Undo-manager broadcasts go through
 * libraryChanged(), so they cause a refresh only while a library program is current.
 */
#include "data/CurrentProgramData.h"

#include "application/ApplicationUndoManager.h"
#include "data/CurrentDataHandOver.h"
#include "data/DataCenter.h"
#include "ui/SelectedProgramStatus.h"

namespace x58316_data
{
CurrentProgramData::CurrentProgramData()
{
    // Exactly one selected program becomes the current library program. Zero or several selected
    // leave the source at none and both indices at -1.
    const auto& selection = ui::SelectedProgramStatus::getInstance()->getSelection();
    if (selection.size() == 1)
    {
        source = sourceLibrary;
        programIndex = selection.front();
    }
    application::ApplicationUndoManager::getInstance()->addChangeListener(this);
}

CurrentProgramData::~CurrentProgramData()
{
    // Drops a queued notification so handleAsyncUpdate cannot run on a destroyed object. The
    // hasInstance check covers an undo manager that was deleted first at shutdown.
    cancelPendingUpdate();
    if (application::ApplicationUndoManager::hasInstance())
        application::ApplicationUndoManager::getInstance()->removeChangeListener(this);
}

const ProgramData& CurrentProgramData::getProgram() const
{
    const int lastProgram = LibraryData::numPrograms - 1;
    auto* dataCenter = DataCenter::getInstance();

    if (source == sourceLibrary && programIndex <= lastProgram)
        return dataCenter->getLibraryData().getProgramData(programIndex);

    const auto& presetLibrary = dataCenter->getPresetLibrary();
    // Only upper bounds are tested. For example, presetIndex 3 with two presets falls through to
    // the default program.
    if (source == sourcePreset && presetIndex < (int) presetLibrary.presets.size() && programIndex <= lastProgram)
        return presetLibrary.getPresetData(presetIndex).getProgramData(programIndex);

    return defaultProgramData;
}

void CurrentProgramData::programChanged()
{
    // The notification is triggered even when there is no source, so observers can show the
    // default program.
    if (source != sourceNone)
        CurrentDataHandOver::queueCurrentProgram(getProgram());
    triggerAsyncUpdate();
}

void CurrentProgramData::libraryChanged()
{
    if (source == sourceLibrary)
        triggerAsyncUpdate();
}

void CurrentProgramData::changeListenerCallback(juce::ChangeBroadcaster*)
{
    libraryChanged();
}

void CurrentProgramData::handleAsyncUpdate()
{
    notifyListeners([](CurrentProgramDataObserver& observer) { observer.currentProgramDataChanged(); });
}
} // namespace x58316_data
