/*
 * Reads a library archive in stages. The archive is opened and fully uncompressed, then its
 * manifest entry is parsed and checked. The manifest's contents element is turned into per-kind
 * item lists, and each list is filled from the archive entries its items name. Preset informations
 * are read first, then programs, user scales and user octaves, and the first failure ends the
 * read. The entry names collected from the manifest are the only link between the manifest and the
 * other entries.
 */
#include "file/ZipLibraryFileReader.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "data/LibraryData.h"
#include "data/SafeXmlParser.h"
#include "file/LibraryFileFormat.h"
#include "file/PresetInformationXml.h"

namespace x58316_file
{
namespace format = LibraryFileFormat;
using file::ReadError;

namespace
{
std::unique_ptr<juce::XmlElement> parseEntry(const juce::MemoryBlock& bytes)
{
    return data::parseXmlSafely(bytes.getData(), bytes.getSize());
}

// No file of the format holds more items of a kind than a library (or, for
// the preset information, a preset file) does.
constexpr size_t maximumPrograms = x58316_data::LibraryData::numPrograms;
// A preset file holds one preset information, so a manifest that lists a second one is invalid.
constexpr size_t maximumPresetInformations = 1;
constexpr size_t maximumTuneScales = x58316_data::LibraryData::numTuneScales;
constexpr size_t maximumTuneOcts = x58316_data::LibraryData::numTuneOcts;

// The texts of two children of an item element; false when one is missing.
bool itemNames(const juce::XmlElement& item, const juce::String& binaryTag, juce::String& informationName,
               juce::String& binaryName)
{
    // Tags match in any case. Each name is the element's whole text, taken as it is.
    const auto* information = format::findChildIgnoringCase(item, format::informationTag);
    const auto* binary = format::findChildIgnoringCase(item, binaryTag);
    if (information == nullptr || binary == nullptr)
        return false;
    informationName = information->getAllSubText();
    binaryName = binary->getAllSubText();
    return true;
}

// Reads one program, user-scale or user-octave item: its binary (at least
// the item's size, cut to it) and its information document.
template <typename Item>
ReadError readItem(const MemoryBasedZipUncompressor& zip, Item& item, uint8_t* destination, size_t size,
                   ReadError missing, ReadError shortBinary, ReadError badInformation)
{
    // Both entries are looked up before anything is copied, so a missing entry leaves the item's
    // data unchanged.
    const auto* binary = zip.findEntry(item.binaryName);
    const auto* information = zip.findEntry(item.informationName);
    if (binary == nullptr || information == nullptr)
        return missing;
    // A longer binary is accepted and cut to size: with a size of 100, a 120-byte binary gives its
    // first 100 bytes, and a 99-byte one fails.
    if (binary->getSize() < size)
        return shortBinary;

    std::memcpy(destination, binary->getData(), size);
    // The hash is taken from the new bytes before the information is read, so it matches the
    // binary even when the information then fails.
    item.data.updateHash();

    // An information document that loadFromXml rejects gives the same code as one that does not
    // parse.
    const auto element = parseEntry(*information);
    if (element == nullptr || !item.data.information.loadFromXml(*element))
        return badInformation;
    return ReadError::noError;
}
} // namespace

ZipLibraryFileReader::ZipLibraryFileReader(const juce::File& file)
    : zip(file)
{
}

ReadError ZipLibraryFileReader::readFromFile()
{
    // Only bytes that were read can be damaged.
    if (!zip.wasOpened())
        return ReadError::openFile;
    // An archive with no entries is reported the same way as one whose entries fail to uncompress.
    if (zip.getNumEntries() == 0 || zip.uncompressAll().failed())
        return ReadError::failedToUncompressZipFile;

    // A missing manifest entry and a manifest that does not parse both give
    // failedToParseXmlDocument.
    const auto* manifestBytes = zip.findEntry(format::manifestEntryName);
    const auto manifest = manifestBytes != nullptr ? parseEntry(*manifestBytes) : nullptr;
    if (manifest == nullptr)
        return ReadError::failedToParseXmlDocument;

    // The root, product and contents tags are all matched without regard to case.
    if (!manifest->getTagName().equalsIgnoreCase(format::rootTag))
        return ReadError::invalidXmlDocument;
    const auto* product = format::findChildIgnoringCase(*manifest, format::productTag);
    const auto* contents = format::findChildIgnoringCase(*manifest, format::contentsTag);
    if (product == nullptr || contents == nullptr)
        return ReadError::invalidXmlDocument;

    // The product passes when its text contains any accepted product name, so other text around
    // the name is allowed.
    const auto productText = product->getAllSubText();
    if (!std::any_of(format::acceptedProducts.begin(), format::acceptedProducts.end(),
                     [&](const juce::String& name) { return productText.contains(name); }))
        return ReadError::differentTargetDevice;

    // Items are collected before any item entry is parsed, so a manifest that is too large or
    // names an entry twice fails early.
    if (!collectItems(*contents))
        return ReadError::invalidXmlDocument;

    // Each stage runs only after the earlier ones succeeded. The order decides which code is
    // returned when several items are bad.
    auto result = readPresetInformations();
    if (result == ReadError::noError)
        result = readPrograms();
    if (result == ReadError::noError)
        result = readTuneScales();
    if (result == ReadError::noError)
        result = readTuneOcts();
    return result;
}

bool ZipLibraryFileReader::collectItems(const juce::XmlElement& contents)
{
    // Every entry belongs to one item: a manifest naming an entry twice, or
    // listing more items than the format holds, would only multiply the
    // work and memory of reading the same bytes.
    std::set<juce::String> names;
    // claim is true only for a name not seen before. Names are shared across all kinds, so a
    // program and a scale that name the same entry also fail.
    const auto claim = [&](const juce::String& name) { return names.insert(name).second; };

    // Children with any other tag are ignored.
    for (const auto* element : contents.getChildIterator())
    {
        const auto& tag = element->getTagName();
        if (tag.equalsIgnoreCase(format::programDataTag))
        {
            ProgramFileInformation item;
            // An item that lacks either name is skipped rather than treated as an error, and it
            // does not count toward the limit.
            if (!itemNames(*element, format::programBinaryTag, item.informationName, item.binaryName))
                continue;
            // With 100 programs already collected, a 101st fails on the limit check before its
            // names are claimed.
            if (programs.size() == maximumPrograms || !claim(item.informationName) || !claim(item.binaryName))
                return false;
            programs.push_back(std::move(item));
        }
        else if (tag.equalsIgnoreCase(format::presetInformationTag))
        {
            // A preset information item names a single entry, given by its file child; without
            // that child the item is skipped.
            const auto* file = format::findChildIgnoringCase(*element, format::fileTag);
            if (file == nullptr)
                continue;
            PresetInformationFileInformation item;
            item.name = file->getAllSubText();
            if (presetInformations.size() == maximumPresetInformations || !claim(item.name))
                return false;
            presetInformations.push_back(std::move(item));
        }
        else if (tag.equalsIgnoreCase(format::tuneScaleDataTag))
        {
            TuneScaleFileInformation item;
            if (!itemNames(*element, format::tuneScaleBinaryTag, item.informationName, item.binaryName))
                continue;
            if (tuneScales.size() == maximumTuneScales || !claim(item.informationName) || !claim(item.binaryName))
                return false;
            tuneScales.push_back(std::move(item));
        }
        else if (tag.equalsIgnoreCase(format::tuneOctDataTag))
        {
            TuneOctFileInformation item;
            if (!itemNames(*element, format::tuneOctBinaryTag, item.informationName, item.binaryName))
                continue;
            if (tuneOcts.size() == maximumTuneOcts || !claim(item.informationName) || !claim(item.binaryName))
                return false;
            tuneOcts.push_back(std::move(item));
        }
    }
    return true;
}

ReadError ZipLibraryFileReader::readPresetInformations()
{
    // A missing entry, one that does not parse and one PresetInformationXml::load rejects all give
    // failedToReadPresetInformation.
    for (auto& item : presetInformations)
    {
        const auto* bytes = zip.findEntry(item.name);
        const auto element = bytes != nullptr ? parseEntry(*bytes) : nullptr;
        if (element == nullptr || !PresetInformationXml::load(*element, item.information))
            return ReadError::failedToReadPresetInformation;
    }
    return ReadError::noError;
}

ReadError ZipLibraryFileReader::readPrograms()
{
    for (auto& item : programs)
    {
        // The program binary is copied straight into the item's image.
        const auto result = readItem(zip, item, item.data.image, x58316_data::ProgramData::imageSize,
                                     ReadError::programDataMissing, ReadError::failedToReadProgramBinary,
                                     ReadError::failedToReadProgramInformation);
        if (result != ReadError::noError)
            return result;
    }
    return ReadError::noError;
}

ReadError ZipLibraryFileReader::readTuneScales()
{
    for (auto& item : tuneScales)
    {
        // The scale binary is copied into the scale's note bytes.
        const auto result = readItem(zip, item, item.data.getNoteBytes(), x58316_data::TuneScaleData::notesSize,
                                     ReadError::tuneScaleDataMissing, ReadError::failedToReadTuneScaleBinary,
                                     ReadError::failedToReadTuneScaleInformation);
        if (result != ReadError::noError)
            return result;
    }
    return ReadError::noError;
}

ReadError ZipLibraryFileReader::readTuneOcts()
{
    for (auto& item : tuneOcts)
    {
        // The octave binary is copied into the octave's note bytes.
        const auto result = readItem(zip, item, item.data.getNoteBytes(), x58316_data::TuneOctData::notesSize,
                                     ReadError::tuneOctDataMissing, ReadError::failedToReadTuneOctBinary,
                                     ReadError::failedToReadTuneOctInformation);
        if (result != ReadError::noError)
            return result;
    }
    return ReadError::noError;
}
} // namespace x58316_file
