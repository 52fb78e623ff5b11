#pragma once

#include <juce_core/juce_core.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/HandBuiltZip.h"

// The older editor's library files (".qarne_all"), built chunk by chunk.
namespace testsupport::olderEditor
{
// A chunk as the older editor wrote it: a 32-byte little-endian header
// followed by its payload.
inline std::string chunk(const std::string& identifier, uint32_t count, const std::string& payload)
{
    std::string header(32, '\0');
    std::memcpy(&header[0], identifier.data(), juce::jmin<size_t>(8, identifier.size()));
    putShort(header, 8, 32);
    putInt(header, 10, (uint32_t) payload.size());
    putShort(header, 14, 0x1111);
    putShort(header, 16, 0x2222);
    putShort(header, 18, 0x3333);
    putInt(header, 20, count);
    putInt(header, 24, 0xdeadbeef);
    return header + payload;
}

// text cut or padded with zeros to size bytes.
inline std::string field(const std::string& text, size_t size)
{
    auto bytes = text.substr(0, size);
    bytes.resize(size, '\0');
    return bytes;
}

// A 448-byte image of its own for each index.
inline std::string programImage(int index)
{
    std::string image(448, '\0');
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = (char) ((i * 7 + (size_t) index * 13) & 0x7f);
    std::memcpy(&image[0], "PROG", 4);
    return image;
}

inline std::string programChunk(int index, const std::string& programmer, const std::string& comment,
                                size_t payloadSize = 592)
{
    auto payload = programImage(index) + std::string(32, '\x55') + field(programmer, 24) + field(comment, 64)
                   + std::string(24, '\x66');
    payload.resize(juce::jmax(payloadSize, payload.size()), '\x77');
    return chunk("8316PrgD", 0, payload);
}

// A program set of numPrograms programs "Programmer i" / "Comment i" that
// claims count programs.
inline std::string programSet(uint32_t count = 100, int numPrograms = 100)
{
    std::string payload;
    for (int i = 0; i < numPrograms; ++i)
        payload += programChunk(i, "Programmer " + std::to_string(i), "Comment " + std::to_string(i));
    return chunk("8316PrgS", count, payload);
}

inline std::string otherSection(const std::string& identifier)
{
    return chunk(identifier, 1, std::string(100, '\x42'));
}

inline std::string libraryFile(const std::vector<std::string>& sections, const std::string& identifier = "8316AllD")
{
    std::string body;
    for (const auto& section : sections)
        body += section;
    return chunk(identifier, 0, body);
}

// A whole library file: the 100 programs between two other sections.
inline std::string completeLibraryFile()
{
    return libraryFile({ otherSection("8316GlbD"), programSet(), otherSection("Other") });
}
} // namespace testsupport::olderEditor
