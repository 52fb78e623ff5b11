#pragma once

#include <cstdint>

#include "data/UserTuning.h"
#include "file/FileReader.h"
#include "file/ScalaScale.h"

namespace x58316_file
{
// The last Scala scale imported: its stated count and its pitches in
// semitones above degree 0 (entry k - 1 is degree k). Set by every
// successful import. Message thread only.
extern int32_t scalaDegreeCount;
extern float scalaPitches[ScalaScale::maximumDegrees];

// Imports a Scala scale file (".scl") into the given user tuning (the one
// selected when the import was asked for). The keyboard map in effect
// (TuneMapState.h) places the degrees on the keys when its octave degree
// equals the scale's count; a map for another count is cleared and the
// degrees are laid out in order from key 0.
//
// Every note is computed first; only then is the tuning changed, as one
// undoable edit ("PasteTuneScale" or "PasteTuneOct") whose redo applies the
// imported notes again (x58316_data::pasteUserTuningNotes). On failure
// (openFile, failedToImportScalaData) the library, the edit buffers, the
// undo history and the keyboard map stay as they were.
class ScalaDataImporter : public file::FileReader
{
public:
    explicit ScalaDataImporter(const x58316_data::UserTuning& tuning) : target(tuning) {}

    file::ReadError read(const juce::File& file) override;

private:
    const x58316_data::UserTuning target;
};
} // namespace x58316_file
