/*
 * Collects texts and writes them as one Scala file. writeTexts assembles the header line and every
 * text of one kind in memory, and only then hands the whole block to replaceFileContents. A failed
 * copy therefore leaves the target as it was.
 */
#include "file/TextScalaFileWriter.h"

#include <cstdio>

#include "file/FileReplacement.h"

namespace x58316_file
{
void TextScalaFileWriter::addScalaDataEntry(const juce::String& name, const juce::MemoryBlock& text)
{
    scalaTexts.emplace_back(name, text);
}

void TextScalaFileWriter::addMapDataEntry(const juce::String& name, const juce::MemoryBlock& text)
{
    mapTexts.emplace_back(name, text);
}

file::WriteError TextScalaFileWriter::writeScalaFile(const juce::File& file)
{
    return writeTexts(file, scalaTexts);
}

file::WriteError TextScalaFileWriter::writeMapFile(const juce::File& file)
{
    return writeTexts(file, mapTexts);
}

bool TextScalaFileWriter::writeDataEntry(const DataEntry& entry, juce::MemoryOutputStream& stream)
{
    const auto* bytes = static_cast<const char*>(entry.text.getData());
    for (size_t done = 0; done < entry.text.getSize();)
    {
        // Example: a 5000-byte text goes in pieces of 2048, 2048 and 904 bytes.
        const size_t piece = juce::jmin(pieceSize, entry.text.getSize() - done);
        std::printf("byteRead:%04d\r\n", (int) piece);
        if (!stream.write(bytes + done, piece))
            return false;
        done += piece;
    }
    return true;
}

file::WriteError TextScalaFileWriter::writeTexts(const juce::File& file, const std::vector<DataEntry>& texts)
{
    juce::MemoryOutputStream content;
    // The header names the file by the part of its full path after the last "/", or by the whole
    // path when there is none.
    content << "! " << file.getFullPathName().fromLastOccurrenceOf("/", false, false) << "\r\n";
    for (const auto& text : texts)
        if (!writeDataEntry(text, content))
            return file::WriteError::writeData;
    return file::replaceFileContents(file, content.getMemoryBlock());
}
} // namespace x58316_file
