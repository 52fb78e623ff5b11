#include "file/ScalaDataImporter.h"

#include <algorithm>
#include <cstring>

#include "application/ApplicationUndoManager.h"
#include "data/CurrentTuneOctData.h"
#include "data/CurrentTuneScaleData.h"
#include "data/SetTuneOctEditAction.h"
#include "data/SetTuneScaleEditAction.h"
#include "data/TuningEditState.h"
#include "file/ScalaTuning.h"
#include "file/TuneMapState.h"
#include "platform/RegularFileReading.h"

namespace x58316_file
{
using file::ReadError;

int32_t scalaDegreeCount = 0;
float scalaPitches[ScalaScale::maximumDegrees] = {};

namespace
{
// Puts the notes into the edit buffer and commits them as one undoable edit;
// false, with the buffer as it was, when the edit is refused.
template <typename Action, size_t bufferSize>
bool commitAsOneEdit(uint8_t (&buffer)[bufferSize], const void* notes, const char* transactionName, int tuningIndex)
{
    uint8_t previous[bufferSize];
    std::memcpy(previous, buffer, bufferSize);
    std::memcpy(buffer, notes, bufferSize);

    auto* undoManager = application::ApplicationUndoManager::getInstance();
    undoManager->beginNewTransaction(transactionName);
    if (!undoManager->perform(new Action(tuningIndex)))
    {
        std::memcpy(buffer, previous, bufferSize);
        return false;
    }
    return true;
}
} // namespace

ReadError ScalaDataImporter::read(const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (!platform::readRegularFile(file, file::maximumImportedFileBytes, bytes))
        return ReadError::openFile;
    juce::MemoryInputStream input(bytes, false);

    ScalaScale scale;
    const auto parsed = scale.read(input);
    if (parsed != ReadError::noError)
        return parsed;

    const auto map = getCurrentTuneMap();
    const bool isUserOctave = x58316_data::isUserOctaveSelected();
    if (isUserOctave)
    {
        x58316_data::TuneNote notes[x58316_data::tuneOctNumNotes];
        const auto computed = ScalaTuning::computeUserOctaveNotes(scale, map, notes);
        if (computed != ReadError::noError)
            return computed;
        if (!commitAsOneEdit<x58316_action::SetTuneOctEditAction>(x58316_data::editTuneOctNotes, notes,
                                                                  "PasteTuneOct",
                                                                  x58316_data::selectedUserOctaveIndex()))
            return ReadError::failedToImportScalaData;
        x58316_data::CurrentTuneOctData::getInstance()->changed();
    }
    else
    {
        x58316_data::TuneNote notes[x58316_data::tuneScaleNumNotes];
        const auto computed = ScalaTuning::computeUserScaleNotes(scale, map, notes);
        if (computed != ReadError::noError)
            return computed;
        if (!commitAsOneEdit<x58316_action::SetTuneScaleEditAction>(x58316_data::editTuneScaleNotes, notes,
                                                                    "PasteTuneScale",
                                                                    x58316_data::selectedUserScaleIndex()))
            return ReadError::failedToImportScalaData;
        x58316_data::CurrentTuneScaleData::getInstance()->changed();
    }

    if (ScalaTuning::decideMapUse(scale, map) == ScalaTuning::MapUse::doesNotFit)
        clearTuneMap();

    scalaDegreeCount = scale.getStatedCount();
    std::copy(scale.getPitches(), scale.getPitches() + ScalaScale::maximumDegrees, scalaPitches);
    return ReadError::noError;
}
} // namespace x58316_file
