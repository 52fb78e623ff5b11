#pragma once

#include <cstdint>

namespace x58316_data
{
// The scale-set entry chosen in the program tuning dialog (the dialog's
// combo-box entry number minus one).
class ProgramTuning
{
public:
    virtual ~ProgramTuning() = default;

    int32_t scaleSet = 0;
};
} // namespace x58316_data
