#pragma once

#include <juce_core/juce_core.h>

#include <vector>

#include "file/WriteError.h"

namespace x58316_file
{
// Writes Scala text files: the collected texts of one kind (scale or map)
// after a header line "! " and the file's name, in place of the target in
// one step. Filled and written once.
class TextScalaFileWriter
{
public:
    // One text, under an internal name that never reaches the file.
    class DataEntry
    {
    public:
        DataEntry(const juce::String& entryName, const juce::MemoryBlock& entryText)
            : name(entryName), text(entryText)
        {
        }
        virtual ~DataEntry() = default;

        juce::String name;
        juce::MemoryBlock text;
    };

    class FileInformation
    {
    public:
        explicit FileInformation(const juce::String& fileName) : name(fileName) {}
        virtual ~FileInformation() = default;

        juce::String name;
    };

    // Largest piece copied at once by writeDataEntry.
    static constexpr size_t pieceSize = 2048;

    virtual ~TextScalaFileWriter() = default;

    void addScalaDataEntry(const juce::String& name, const juce::MemoryBlock& text);
    void addMapDataEntry(const juce::String& name, const juce::MemoryBlock& text);
    void addScalaFileInformation(const juce::String& name) { scalaFiles.emplace_back(name); }
    void addMapFileInformation(const juce::String& name) { mapFiles.emplace_back(name); }

    // The header line and the scale texts (or the map texts) put in place of
    // the file: deleteFile when the target is a folder or read-only, openFile
    // when nothing can be created beside it, writeData when writing fails.
    // The target is untouched on every failure.
    file::WriteError writeScalaFile(const juce::File& file);
    file::WriteError writeMapFile(const juce::File& file);

    // Copies one text into the stream in pieces, printing each piece's size
    // to standard output. False when the stream takes a piece only in part.
    static bool writeDataEntry(const DataEntry& entry, juce::MemoryOutputStream& stream);

private:
    static file::WriteError writeTexts(const juce::File& file, const std::vector<DataEntry>& texts);

    std::vector<FileInformation> scalaFiles;
    std::vector<FileInformation> mapFiles;
    std::vector<DataEntry> scalaTexts;
    std::vector<DataEntry> mapTexts;
};
} // namespace x58316_file
