#pragma once

#include <juce_core/juce_core.h>

#include <vector>

#include "data/PresetInformation.h"
#include "data/ProgramData.h"
#include "data/TuneOctData.h"
#include "data/TuneScaleData.h"
#include "file/MemoryBasedZipUncompressor.h"
#include "file/ReadError.h"

namespace x58316_file
{
// Reads one file of the application's own format: extracts the archive,
// checks the manifest and reads every item it lists, in manifest order, into
// the item lists. The per-kind readers copy from the lists what they need.
// A manifest that lists more than 100 programs, one preset information, 6
// user scales or 6 user octaves, or that names one entry for two items, is
// an invalid manifest.
// Construct on one file, call readFromFile() once.
class ZipLibraryFileReader
{
public:
    class ProgramFileInformation
    {
    public:
        virtual ~ProgramFileInformation() = default;
        juce::String informationName;
        juce::String binaryName;
        x58316_data::ProgramData data;
    };

    class PresetInformationFileInformation
    {
    public:
        virtual ~PresetInformationFileInformation() = default;
        juce::String name;
        x58316_data::PresetInformation information;
    };

    class TuneScaleFileInformation
    {
    public:
        virtual ~TuneScaleFileInformation() = default;
        juce::String informationName;
        juce::String binaryName;
        x58316_data::TuneScaleData data;
    };

    class TuneOctFileInformation
    {
    public:
        virtual ~TuneOctFileInformation() = default;
        juce::String informationName;
        juce::String binaryName;
        x58316_data::TuneOctData data;
    };

    explicit ZipLibraryFileReader(const juce::File& file);
    virtual ~ZipLibraryFileReader() = default;

    // noError with every listed item read, or the code of the first failure
    // (the lists are then partly filled and must not be used): openFile for
    // a file that cannot be opened (missing, not permitted, no regular
    // file), failedToUncompressZipFile for bytes that are no archive of ours.
    file::ReadError readFromFile();

    const std::vector<ProgramFileInformation>& getPrograms() const { return programs; }
    const std::vector<PresetInformationFileInformation>& getPresetInformations() const { return presetInformations; }
    const std::vector<TuneScaleFileInformation>& getTuneScales() const { return tuneScales; }
    const std::vector<TuneOctFileInformation>& getTuneOcts() const { return tuneOcts; }

private:
    // False when the manifest lists more items of a kind than the format
    // holds, or names one entry for two items.
    bool collectItems(const juce::XmlElement& contents);
    file::ReadError readPresetInformations();
    file::ReadError readPrograms();
    file::ReadError readTuneScales();
    file::ReadError readTuneOcts();

    std::vector<ProgramFileInformation> programs;
    std::vector<PresetInformationFileInformation> presetInformations;
    std::vector<TuneScaleFileInformation> tuneScales;
    std::vector<TuneOctFileInformation> tuneOcts;
    MemoryBasedZipUncompressor zip;
};
} // namespace x58316_file
