#pragma once

#include "data/Data.h"
#include "data/PresetInformation.h"
#include "data/ProgramData.h"

namespace x58316_data
{
// A preset: 100 programs and their descriptive information. Not
// serialisable; the preset files of the file layer carry it.
//
// An out-of-range program index (a negative one included) prints a
// diagnostic line to standard output and reaches a spare program that no
// view shows.
class PresetData : public data::Data
{
public:
    static constexpr int numPrograms = 100;

    PresetData() = default;

    // Copy and assignment take the programs and the information; the spare
    // program is never copied.
    PresetData(const PresetData& other);
    PresetData& operator=(const PresetData& other);

    ~PresetData() override = default;

    ProgramData& getProgramData(int index);
    const ProgramData& getProgramData(int index) const;

    PresetInformation information;

private:
    ProgramData programs[numPrograms];
    ProgramData spareProgram;
};
} // namespace x58316_data
