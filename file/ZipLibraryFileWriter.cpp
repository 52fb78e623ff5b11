/*
 * Collects a library archive in memory and writes it out in one step. Each added program, scale or
 * octave becomes a binary entry and an information entry, both named from a per-kind prefix and
 * index, and its base name is recorded in that kind's list. addEntry passes every entry to the
 * builder and keeps track of the largest entry and the running total. writeToFile appends a
 * manifest built from the recorded lists and checks the sizes and entry count against the
 * MemoryBasedZipUncompressor limits. Only then does it build the archive and hand it to
 * file::replaceFileContents, so all items must be added before writeToFile.
 */
#include "file/ZipLibraryFileWriter.h"

#include <algorithm>

#include "file/FileReplacement.h"
#include "file/LibraryFileFormat.h"
#include "file/MemoryBasedZipUncompressor.h"

namespace x58316_file
{
namespace format = LibraryFileFormat;

namespace
{
// The index given to baseName is the number of items of this kind already recorded, so the first
// program gets 0 and the second 1. The base name is pushed only after both entries are added,
// which keeps the next index equal to the list size.
void addItem(ZipLibraryFileWriter& writer,
                     std::vector<ZipLibraryFileWriter::FileInformation>& items,
                     const juce::String& prefix,
                     const juce::String& binaryExtension,
                     const void* binary,
                     size_t binarySize,
                     const juce::String& informationExtension,
                     const juce::MemoryBlock& informationDocument)
{
    const auto base = format::baseName(prefix, (int) items.size());
    writer.addEntry(base + binaryExtension, juce::MemoryBlock(binary, binarySize));
    writer.addEntry(base + informationExtension, informationDocument);
    items.emplace_back(base);
}

// Rebuilds each item's entry names by appending the same extensions to the stored base name. The
// manifest matches the archive only while the callers pass the extensions that addItem used for
// that kind.
void addItemElements(juce::XmlElement& contents,
                     const std::vector<ZipLibraryFileWriter::FileInformation>& items,
                     const juce::String& itemTag,
                     const juce::String& informationExtension,
                     const juce::String& binaryTag,
                     const juce::String& binaryExtension)
{
    for (const auto& item : items)
    {
        auto* element = contents.createNewChildElement(itemTag);
        // Every kind uses the shared informationTag for this child; only the item tag and the
        // binary tag differ per kind.
        element->createNewChildElement(format::informationTag)->addTextElement(item.name + informationExtension);
        element->createNewChildElement(binaryTag)->addTextElement(item.name + binaryExtension);
    }
}
} // namespace

void ZipLibraryFileWriter::addProgramData(const x58316_data::ProgramData& program)
{
    // The image pointer is copied for exactly imageSize bytes into a new MemoryBlock, and the
    // information document is serialised at this call.
    addItem(*this, programs, format::programPrefix, format::programBinaryExtension, program.image,
            x58316_data::ProgramData::imageSize,
            format::programInformationExtension, program.information.createXmlDocument());
}

void ZipLibraryFileWriter::addTuneScaleData(const x58316_data::TuneScaleData& scale)
{
    // The binary entry holds notesSize bytes starting at getNoteBytes().
    addItem(*this, tuneScales, format::tuneScalePrefix, format::tuneScaleBinaryExtension, scale.getNoteBytes(),
            x58316_data::TuneScaleData::notesSize,
            format::tuneScaleInformationExtension, scale.information.createXmlDocument());
}

void ZipLibraryFileWriter::addTuneOctData(const x58316_data::TuneOctData& octave)
{
    // The binary entry holds notesSize bytes starting at getNoteBytes().
    addItem(*this, tuneOcts, format::tuneOctPrefix, format::tuneOctBinaryExtension, octave.getNoteBytes(),
            x58316_data::TuneOctData::notesSize,
            format::tuneOctInformationExtension, octave.information.createXmlDocument());
}

void ZipLibraryFileWriter::addPresetInformation(const juce::XmlElement& presetInformation)
{
    // Every call uses the same fixed entry name and records it once more, so the manifest lists
    // that name once per call.
    addEntry(format::presetInformationEntryName, format::xmlEntryBytes(presetInformation));
    presetInformations.emplace_back(format::presetInformationEntryName);
}

// Reads only the recorded lists, so it reflects everything added up to now. The manifest itself is
// never listed. Children come in a fixed order: the counts as attributes, then presets, programs,
// scales and octaves.
std::unique_ptr<juce::XmlElement> ZipLibraryFileWriter::createManifest() const
{
    auto root = std::make_unique<juce::XmlElement>(format::rootTag);
    root->createNewChildElement(format::productTag)->addTextElement(format::productName);

    auto* contents = root->createNewChildElement(format::contentsTag);
    contents->setAttribute(format::numProgramDataAttribute, (int) programs.size());
    contents->setAttribute(format::numPresetInformationAttribute, (int) presetInformations.size());
    contents->setAttribute(format::numTuneScaleDataAttribute, (int) tuneScales.size());
    contents->setAttribute(format::numTuneOctDataAttribute, (int) tuneOcts.size());

    for (const auto& preset : presetInformations)
        contents->createNewChildElement(format::presetInformationTag)
            ->createNewChildElement(format::fileTag)
            ->addTextElement(preset.name);
    addItemElements(*contents, programs, format::programDataTag, format::programInformationExtension,
                    format::programBinaryTag, format::programBinaryExtension);
    addItemElements(*contents, tuneScales, format::tuneScaleDataTag, format::tuneScaleInformationExtension,
                    format::tuneScaleBinaryTag, format::tuneScaleBinaryExtension);
    addItemElements(*contents, tuneOcts, format::tuneOctDataTag, format::tuneOctInformationExtension,
                    format::tuneOctBinaryTag, format::tuneOctBinaryExtension);
    return root;
}

void ZipLibraryFileWriter::addEntry(const juce::String& name, const juce::MemoryBlock& bytes)
{
    builder.addEntry(name, bytes);
    // Sizes are the uncompressed byte counts given to the builder, cast to int64 so they compare
    // with the uncompressor's limits in one signed type.
    largestEntrySize = std::max(largestEntrySize, (juce::int64) bytes.getSize());
    totalSize += (juce::int64) bytes.getSize();
}

file::WriteError ZipLibraryFileWriter::writeToFile(const juce::File& target)
{
    // The manifest is added before the checks, so its own size and entry count the towards the
    // largest-entry, total-size and entry-count limits.
    addEntry(format::manifestEntryName, format::xmlEntryBytes(*createManifest()));

    // A file that the reader would refuse is not written at all.
    if (largestEntrySize > MemoryBasedZipUncompressor::maximumEntrySize
        || totalSize > MemoryBasedZipUncompressor::maximumTotalSize
        || builder.getNumEntries() > MemoryBasedZipUncompressor::maximumEntryCount)
        return file::WriteError::writeData;

    // The archive is built wholly in memory, so the target is reached only after building and the
    // archive-size check have both succeeded; any earlier failure returns writeData.
    juce::MemoryOutputStream archive;
    if (!builder.writeToStream(archive)
        || (juce::int64) archive.getDataSize() > MemoryBasedZipUncompressor::maximumArchiveSize)
        return file::WriteError::writeData;
    // Whatever replaceFileContents reports is returned unchanged.
    return file::replaceFileContents(target, archive.getMemoryBlock());
}
} // namespace x58316_file
