// Writes the application's built-in factory preset: 100 programs made from
// the initial program, each with its own name, tuning, waves and slider
// assignment, and the preset's information. The build runs it; the output is
// the same on every run (the archive's time stamps are fixed), so the file
// only changes when this source does.
//
// Usage: szo_factory_preset_generator <output .qarnpreset file>

#include <juce_core/juce_core.h>

#include <cstdio>

#include "data/PresetData.h"
#include "file/PresetFileWriter.h"

namespace
{
// Ten families of ten sounds; every name fits the instrument's 12
// characters.
const char* const families[10] = { "Bass", "Lead", "Pad", "Keys", "Pluck", "Brass", "Bell", "Seq", "Drone", "FX" };
const char* const characters[10] = { "Warm", "Deep", "Bright", "Soft", "Hard", "Dark", "Glass", "Dust", "Wide",
                                     "Tiny" };

// Factory scales 0 to 22, and now and then a user scale (128 to 133) or a
// user octave (134 to 139) of the instrument.
int scaleSetFor(int index)
{
    if (index % 10 == 9)
        return 128 + (index / 10) % 12;
    return (index * 7) % 23;
}

void setWave(uint8_t& byte, int wave)
{
    byte = (uint8_t) ((byte & 0x3f) | ((wave & 0x03) << 6));
}

x58316_data::ProgramData makeProgram(int index)
{
    x58316_data::ProgramData program; // the initial program
    const int family = index / 10;
    const int character = (index + family * 3) % 10;
    program.setProgramName(std::string(characters[character]) + " " + families[family]);

    program.image[x58316_data::ProgramData::scaleSetOffset] = (uint8_t) scaleSetFor(index);
    setWave(program.image[30], index % 3);
    setWave(program.image[31], (index / 3) % 3);
    // Slider assignments that name a parameter: VCO1 PITCH (13) to DRIVE (37).
    program.image[42] = (uint8_t) (13 + (index * 11) % 25);
    program.updateHash();

    program.information.programmer = "solvarine Zadov Ozodarezi";
    program.information.comment = juce::String(families[family]) + " sound " + juce::String(index % 10 + 1)
                                  + " of the factory preset";
    return program;
}

x58316_data::PresetData makeFactoryPreset()
{
    x58316_data::PresetData preset;
    for (int i = 0; i < x58316_data::PresetData::numPrograms; ++i)
        preset.getProgramData(i) = makeProgram(i);

    auto& information = preset.information;
    information.dataID = "solvarine-zadov-ozodarezi-factory-1";
    information.name = "Factory Preset";
    information.author = "solvarine Zadov Ozodarezi";
    information.version = 1;
    information.numOfProg = x58316_data::PresetData::numPrograms;
    information.date = "2024/06/01";
    information.prefix = "F";
    information.copyright = "Free to use, GPL-3.0";
    return preset;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <output .qarnpreset file>\n", argv[0]);
        return 2;
    }

    const juce::File output(juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[1])));
    output.getParentDirectory().createDirectory();

    const auto preset = makeFactoryPreset();
    const auto result = x58316_file::PresetFileWriter(preset).write(output);
    if (result != file::WriteError::noError)
    {
        std::fprintf(stderr, "cannot write %s (write error %d)\n", output.getFullPathName().toRawUTF8(), (int) result);
        return 1;
    }
    return 0;
}
