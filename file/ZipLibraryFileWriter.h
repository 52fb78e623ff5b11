#pragma once

#include <juce_core/juce_core.h>

#include <vector>

#include "data/ProgramData.h"
#include "data/TuneOctData.h"
#include "data/TuneScaleData.h"
#include "file/MemoryBasedZipBuilder.h"
#include "file/WriteError.h"

namespace x58316_file
{
// Builds one file of the application's own format: items are added in the
// order they appear in the file, and writeToFile() adds the manifest last
// and replaces the target in one step. Filled and written once.
class ZipLibraryFileWriter
{
public:
    // One recorded item: its base name (Prog_000, TunS_003, ...) or, for a
    // preset information, its entry name.
    class FileInformation
    {
    public:
        explicit FileInformation(const juce::String& itemName) : name(itemName) {}
        virtual ~FileInformation() = default;

        juce::String name;
    };

    virtual ~ZipLibraryFileWriter() = default;

    // Each adds the item's binary and information entries under the next
    // index of its kind.
    void addProgramData(const x58316_data::ProgramData& program);
    void addTuneScaleData(const x58316_data::TuneScaleData& scale);
    void addTuneOctData(const x58316_data::TuneOctData& octave);

    // Preset files: the preset's information document, added before its
    // programs so that it is the archive's first entry.
    void addPresetInformation(const juce::XmlElement& presetInformation);

    // Adds the manifest, builds the archive in memory and puts it in place of
    // the target (see file::replaceFileContents); writeData when the archive
    // cannot be built or would pass what the reader accepts (texts of
    // megabytes). The target is untouched on every failure.
    file::WriteError writeToFile(const juce::File& target);

    // The same, for the user-scale and user-octave files.
    file::WriteError writeTuneFile(const juce::File& target) { return writeToFile(target); }

    // The manifest listing what has been added so far.
    std::unique_ptr<juce::XmlElement> createManifest() const;

    // Adds one entry to the archive as it is.
    void addEntry(const juce::String& name, const juce::MemoryBlock& bytes);

private:
    MemoryBasedZipBuilder builder;
    juce::int64 largestEntrySize = 0;
    juce::int64 totalSize = 0;
    std::vector<FileInformation> programs;
    std::vector<FileInformation> presetInformations;
    std::vector<FileInformation> tuneScales;
    std::vector<FileInformation> tuneOcts;
};
} // namespace x58316_file
