/*
 * Imports programs from the older editor's chunked library file. The file is read whole into
 * memory and its top header is checked. The sections after it are then walked by adding each one's
 * header size and payload length, and only a program-set section is read further. readProgramSet
 * walks its program chunks the same way. For each chunk it copies the program image, recomputes
 * the hash and reads the programmer and comment texts into the target's program at the same index.
 */
#include "file/VoicingEditorLibraryDataImporter.h"

#include <cstring>

#include "file/VoicingEditorFileHeaderReaderWriter.h"
#include "platform/OutsideText.h"
#include "platform/RegularFileReading.h"

namespace x58316_file
{
using file::ReadError;

const char* const VoicingEditorLibraryDataImporter::fileIdentifier = "8316AllD";
const char* const VoicingEditorLibraryDataImporter::programSetIdentifier = "8316PrgS";
const char* const VoicingEditorLibraryDataImporter::programIdentifier = "8316PrgD";
const char* const VoicingEditorLibraryDataImporter::globalDataIdentifier = "8316GlbD";

namespace
{
constexpr juce::int64 headerSize = VoicingEditorFileHeaderReaderWriter::headerSize;

// Reads exactly size bytes where the file has them; the rest, past its end,
// reads as zeros.
void readField(juce::InputStream& stream, void* destination, int size)
{
    auto* bytes = static_cast<char*>(destination);
    // Zeroing first is what makes bytes past the end of the stream read as zeros, because the loop
    // stops at the first read that returns nothing.
    std::memset(bytes, 0, (size_t) size);
    int done = 0;
    while (done < size)
    {
        const int numRead = stream.read(bytes + done, size - done);
        if (numRead <= 0)
            break;
        done += numRead;
    }
}

// A text field: up to its first zero byte, UTF-8 when it is well-formed,
// otherwise each byte taken as the character of that number.
juce::String readText(juce::InputStream& stream, int size)
{
    char field[64] = {};
    // 64 bytes cover the largest field passed here: the comment (64); the programmer field is 24.
    jassert(size <= (int) sizeof(field));
    readField(stream, field, size);

    int length = 0;
    while (length < size && field[length] != 0)
        ++length;
    // For example, a lone byte 0xE9 is not valid UTF-8, so it becomes the character U+00E9.
    if (platform::isStrictUtf8(field, (size_t) length))
        return juce::String::fromUTF8(field, length);

    juce::String text;
    for (int i = 0; i < length; ++i)
        text += juce::String::charToString((juce::juce_wchar) (unsigned char) field[i]);
    return text;
}
} // namespace

ReadError VoicingEditorLibraryDataImporter::read(const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (!platform::readRegularFile(file, file::maximumImportedFileBytes, bytes))
        return ReadError::openFile;
    juce::MemoryInputStream stream(bytes, false);

    VoicingEditorFileHeaderReaderWriter top;
    if (top.readHeader(stream) != 0)
        return ReadError::invalidType2;
    if (top.identifier != fileIdentifier)
        return ReadError::invalidType3;

    bool foundProgramSet = false;
    // The first section is expected straight after the 32-byte top header, whatever header length
    // the top header states.
    juce::int64 sectionStart = headerSize;
    for (int section = 0; section < numSections; ++section)
    {
        stream.setPosition(sectionStart);
        VoicingEditorFileHeaderReaderWriter header;
        if (header.readHeader(stream) != 0)
            return ReadError::invalidType1;

        if (header.identifier == programSetIdentifier)
        {
            foundProgramSet = true;
            // readProgramSet reads the section header again from its start, so it gets the count
            // as well.
            const auto result = readProgramSet(stream, sectionStart);
            if (result != ReadError::noError)
                return result;
        }
        // The payload length does not include the 32-byte header: a section at 32 with a payload
        // of 100 puts the next one at 164.
        sectionStart += headerSize + header.payloadLength;
    }

    // Without a program set there is nothing to import: the caller would
    // otherwise replace the library with default programs.
    return foundProgramSet ? ReadError::noError : ReadError::invalidProgramNumber;
}

ReadError VoicingEditorLibraryDataImporter::readProgramSet(juce::InputStream& stream, juce::int64 sectionStart)
{
    stream.setPosition(sectionStart);
    VoicingEditorFileHeaderReaderWriter set;
    if (set.readHeader(stream) != 0)
        return ReadError::invalidType4;
    // The count must be exactly numPrograms, so a set with fewer or more programs is refused
    // before any program is copied.
    if (set.count != (uint32_t) x58316_data::LibraryData::numPrograms)
        return ReadError::invalidProgramNumber;

    // The first program chunk follows the set's 32-byte header directly.
    juce::int64 chunkStart = sectionStart + headerSize;
    for (int i = 0; i < x58316_data::LibraryData::numPrograms; ++i)
    {
        stream.setPosition(chunkStart);
        VoicingEditorFileHeaderReaderWriter chunk;
        if (chunk.readHeader(stream) != 0)
            return ReadError::invalidType5;
        if (chunk.identifier != programIdentifier)
            return ReadError::invalidType6;

        const auto payloadStart = chunkStart + headerSize;
        auto& program = target.getProgramData(i);

        stream.setPosition(payloadStart + imageOffset);
        readField(stream, program.image, x58316_data::ProgramData::imageSize);
        // The hash has to be recomputed after the image bytes are replaced.
        program.updateHash();

        // The comment is read straight after the programmer: 480 + 24 = 504, which is where the
        // comment field starts.
        stream.setPosition(payloadStart + programmerOffset);
        program.information.programmer = readText(stream, programmerSize);
        program.information.comment = readText(stream, commentSize);
        char unused[unusedAfterCommentSize];
        readField(stream, unused, unusedAfterCommentSize);

        // For example, a chunk at 64 has its payload at 96; with a payload length of 600, the next
        // chunk starts at 696.
        chunkStart = payloadStart + chunk.payloadLength;
    }
    return ReadError::noError;
}
} // namespace x58316_file
