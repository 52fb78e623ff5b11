#pragma once

#include "data/LibraryData.h"
#include "file/FileReader.h"

namespace x58316_file
{
// Imports the 100 programs of an older editor's library file (".qarne_all"):
// a top chunk "8316AllD" followed by three sections, one of which is the
// program set "8316PrgS" of 100 program chunks "8316PrgD". Other sections
// are skipped; user scales and octaves of the target stay as they are.
//
// Result codes: openFile; invalidType2 (empty file), invalidType3 (not such
// a file), invalidType1 (fewer than three sections), invalidType4 and
// invalidType5 (a program set or program header unreadable), invalidType6
// (a foreign chunk among the programs), invalidProgramNumber (the program
// set does not hold 100 programs, or there is no program set). Programs
// already copied stay in the target when a later part fails: import into a
// fresh library and take it only on success.
class VoicingEditorLibraryDataImporter : public file::FileReader
{
public:
    static const char* const fileIdentifier;       // "8316AllD"
    static const char* const programSetIdentifier; // "8316PrgS"
    static const char* const programIdentifier;    // "8316PrgD"
    static const char* const globalDataIdentifier; // "8316GlbD"

    // Layout of a program chunk's payload.
    static constexpr int imageOffset = 0;
    static constexpr int programmerOffset = 480;
    static constexpr int programmerSize = 24;
    static constexpr int commentOffset = 504;
    static constexpr int commentSize = 64;
    static constexpr int unusedAfterCommentSize = 24;
    static constexpr int numSections = 3;

    explicit VoicingEditorLibraryDataImporter(x58316_data::LibraryData& targetLibrary) : target(targetLibrary) {}

    file::ReadError read(const juce::File& file) override;

private:
    file::ReadError readProgramSet(juce::InputStream& stream, juce::int64 sectionStart);

    x58316_data::LibraryData& target;
};
} // namespace x58316_file
