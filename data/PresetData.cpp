/*
 * Copies presets without their spare program and bounds-checks program access, falling back to
 * that spare.
 */
#include "data/PresetData.h"

#include <cstdio>

namespace x58316_data
{
PresetData::PresetData(const PresetData& other) : data::Data(), information(other.information)
{
    for (int i = 0; i < numPrograms; ++i)
        programs[i] = other.programs[i];
}

PresetData& PresetData::operator=(const PresetData& other)
{
    if (this != &other)
    {
        information = other.information;
        for (int i = 0; i < numPrograms; ++i)
            programs[i] = other.programs[i];
    }
    return *this;
}

const ProgramData& PresetData::getProgramData(int index) const
{
    // The unsigned cast turns a negative index into a huge one, so a single comparison rejects
    // both ends: -1 fails just as 100 does.
    if ((unsigned int) index < (unsigned int) numPrograms)
        return programs[index];
    std::printf("Preset Program Number Error: %d\n", index);
    return spareProgram;
}

ProgramData& PresetData::getProgramData(int index)
{
    // Shares the const lookup and its diagnostic.
    return const_cast<ProgramData&>(static_cast<const PresetData&>(*this).getProgramData(index));
}
} // namespace x58316_data
