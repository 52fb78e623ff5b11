/*
 * Describes where each text-shown parameter lives in the program image and how its value becomes
 * text; getParameterText indexes this table by parameter record.
 */
#include "data/ProgramParameterTable.h"

namespace x58316_data
{
namespace
{
constexpr int32_t nameCharacterControl = 2;
constexpr int32_t choiceControl = 3;

ParameterDescriptor nameCharacter(const char* name, uint16_t byteOffset)
{
    // Each name character is one whole byte at its offset, clamped to 32 to 125 and shown as a
    // character. The twelve entries therefore cover bytes 4 to 15, the same span as
    // ProgramData::nameOffset and nameLength.
    return { name, "", "", 32, 125, 0, 0, byteOffset, 1, 0, 8, 0, nameCharacterControl, valueTextCharacter, nullptr };
}
} // namespace

// The waves are the top two bits of their bytes; the lower six bits are
// other parameters, not read here.
const ParameterDescriptor programParameterTable[numProgramParameters] = {
    nameCharacter("Program Name 1", 4),
    nameCharacter("Program Name 2", 5),
    nameCharacter("Program Name 3", 6),
    nameCharacter("Program Name 4", 7),
    nameCharacter("Program Name 5", 8),
    nameCharacter("Program Name 6", 9),
    nameCharacter("Program Name 7", 10),
    nameCharacter("Program Name 8", 11),
    nameCharacter("Program Name 9", 12),
    nameCharacter("Program Name 10", 13),
    nameCharacter("Program Name 11", 14),
    nameCharacter("Program Name 12", 15),
    { "VCO1 Wave", "Wave", "", 0, 2, 0, 0, 30, 1, 0, 2, 0, choiceControl, valueTextWaveName, nullptr },
    { "VCO2 Wave", "Wave", "", 0, 2, 0, 0, 31, 1, 0, 2, 0, choiceControl, valueTextWaveName, nullptr },
    { "Slider Assign", "Slider", "", 0, 78, 0, 0, 42, 1, 0, 8, 0, choiceControl, valueTextAssignableParameter, nullptr },
    { "Scale Set", "Scale", "", 0, 139, 0, 0, 38, 1, 0, 8, 0, choiceControl, valueTextScaleSet, nullptr },
};
} // namespace x58316_data
