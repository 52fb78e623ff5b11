#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string>

#include "data/LibraryData.h"

// The library whose saved bytes are kept as tests/file/fixtures/
// every-kind-of-text.qarnlib (and its clipboard container beside it).
namespace everykindoftext
{
inline juce::File fixture(const char* name)
{
    return juce::File(SZO_SOURCE_DIR).getChildFile("tests/file/fixtures").getChildFile(name);
}

// Texts that take every road through the XML writer: nothing, every ASCII
// character (the ones written as they are, the named and the numbered
// references, line ends kept as they are), and two-, three- and four-byte
// UTF-8 characters, which are written as numbered references.
inline juce::StringArray informationTexts()
{
    juce::String everyAsciiCharacter;
    for (juce::juce_wchar c = 1; c < 128; ++c)
        everyAsciiCharacter += juce::String::charToString(c);

    return {
        "",
        everyAsciiCharacter,
        "Programmer <1> & \"Co\" 'quoted'",
        juce::String::fromUTF8("Kommentar f\xC3\xBCr \xC3\x84nderungen"),
        juce::String::fromUTF8("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x82\xB3\xE3\x83\xA1\xE3\x83\xB3\xE3\x83\x88"),
        juce::String::fromUTF8("clef \xF0\x9D\x84\x9E and keys \xF0\x9F\x8E\xB9"),
        "line one\r\nline two\n\tindented\rend",
        juce::String::repeatedString("A longer comment, ", 40),
    };
}

inline std::unique_ptr<x58316_data::LibraryData> libraryWithEveryKindOfText()
{
    const auto texts = informationTexts();
    const auto text = [&](int n) { return texts[n % texts.size()]; };

    auto library = std::make_unique<x58316_data::LibraryData>();
    for (int i = 0; i < x58316_data::LibraryData::numPrograms; ++i)
    {
        auto& program = library->getProgramData(i);
        program.setProgramName("Sound " + std::to_string(i));
        program.image[x58316_data::ProgramData::scaleSetOffset] = (uint8_t) (i % 23);
        for (int b = 100; b < x58316_data::ProgramData::imageSize; b += 13)
            program.image[b] = (uint8_t) ((b * (i + 1)) & 0xFF);
        program.updateHash();
        program.information.programmer = text(i);
        program.information.comment = text(i + 3);
    }
    // The last user scale and user octave stay as a new library has them.
    for (int s = 0; s + 1 < x58316_data::LibraryData::numTuneScales; ++s)
    {
        auto& scale = library->getTuneScaleData(s);
        for (int k = 0; k < x58316_data::TuneScaleData::numNotes; ++k)
            scale.notes[k] = { (uint8_t) ((k + s) % 128), (uint8_t) ((k * 5 + s) % 128), (uint8_t) ((k * 11) % 128) };
        scale.updateHash();
        scale.information.programmer = text(s + 1);
        scale.information.comment = text(s + 5);
    }
    for (int o = 0; o + 1 < x58316_data::LibraryData::numTuneOcts; ++o)
    {
        auto& octave = library->getTuneOctData(o);
        for (int k = 0; k < x58316_data::TuneOctData::numNotes; ++k)
            octave.notes[k] = { (uint8_t) ((k + 0x74 + o) % 128), (uint8_t) ((k * 7 + o) % 128), (uint8_t) (o * 9) };
        octave.updateHash();
        octave.information.programmer = text(o + 2);
        octave.information.comment = text(o + 6);
    }
    return library;
}
} // namespace everykindoftext
