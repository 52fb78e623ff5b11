/*
 * Fills a fresh library with varied content in every program, user scale and user octave, so the
 * file benchmarks work on filled-in data. updateHash is called after each item's data is changed.
 */
#include "BenchLibrary.h"

namespace benchlibrary
{
std::unique_ptr<x58316_data::LibraryData> makeLibrary()
{
    auto library = std::make_unique<x58316_data::LibraryData>();
    for (int i = 0; i < x58316_data::LibraryData::numPrograms; ++i)
    {
        auto& program = library->getProgramData(i);
        program.setProgramName("Program " + std::to_string(i));
        // Every seventh byte from 100 on gets (b * i) masked to 7 bits. For example, program 3 at
        // byte 107 gets 321 & 0x7F = 65.
        for (int b = 100; b < x58316_data::ProgramData::imageSize; b += 7)
            program.image[b] = (uint8_t) ((b * i) & 0x7F);
        program.updateHash();
        program.information.programmer = "Programmer " + juce::String(i);
        program.information.comment = "A comment of ordinary length for program " + juce::String(i);
    }
    for (int s = 0; s < x58316_data::LibraryData::numTuneScales; ++s)
    {
        auto& scale = library->getTuneScaleData(s);
        for (int k = 0; k < x58316_data::TuneScaleData::numNotes; ++k)
            scale.notes[k].centH = (uint8_t) ((k * s) & 0x7F);
        scale.updateHash();
        scale.information.comment = "Scale " + juce::String(s);
    }
    for (int o = 0; o < x58316_data::LibraryData::numTuneOcts; ++o)
    {
        auto& octave = library->getTuneOctData(o);
        // Only note o of octave o changes, so each octave differs at a different note.
        octave.notes[o].centL = 99;
        octave.updateHash();
    }
    return library;
}
} // namespace benchlibrary
