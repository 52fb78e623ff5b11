/*
 * Turns stored 16-bit parameter values into display text for the value-text kinds: fixed-width
 * zero-filled decimals, always-signed numbers, one character, wave names and Off/On. It also holds
 * the one-step offsets between stored and shown values. The width formatters differ only in the
 * width they pass to formatZeroFilled.
 */
#include "data/ValueTextFormatters.h"

#include <cstdio>

namespace x58316_data
{
std::string formatZeroFilled(int16_t value, int width)
{
    char text[32];
    // The star takes the width from the argument, so 7 at width 3 prints "007".
    std::snprintf(text, sizeof(text), "%0*d", width, (int) value);
    return text;
}

std::string valueToText1Digit(int16_t value, const std::string&)
{
    return formatZeroFilled(value, 1);
}

std::string valueToText2Digits(int16_t value, const std::string&)
{
    return formatZeroFilled(value, 2);
}

std::string valueToText3Digits(int16_t value, const std::string&)
{
    return formatZeroFilled(value, 3);
}

std::string valueToText5Digits(int16_t value, const std::string&)
{
    return formatZeroFilled(value, 5);
}

std::string valueToTextSigned(int16_t value, const std::string&)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%+03d", (int) value);
    return text;
}

std::string valueToTextCharacter(int16_t value, const std::string&)
{
    return std::string(1, (char) (value & 0xff));
}

std::string valueToTextWaveName(int16_t value, const std::string& parameterName)
{
    switch (value)
    {
        case 2: return "SAW";
        case 1: return "TRI";
        // The second oscillator has noise where the first has a square.
        case 0: return parameterName == "VCO1 Wave" ? "SQR" : "NOISE";
        default: return "Invalid!";
    }
}

std::string valueToTextOffOn(int16_t value, const std::string&)
{
    return value == 0 ? "Off" : "On";
}

int16_t displayOffsetPlusOne(int16_t value)
{
    // Computed in unsigned 16 bits, so 32767 shows as -32768 rather than leaving the range.
    return (int16_t) (uint16_t) ((uint16_t) value + 1u);
}

int16_t displayOffsetMinusOne(int16_t value)
{
    return (int16_t) (uint16_t) ((uint16_t) value - 1u);
}
} // namespace x58316_data
