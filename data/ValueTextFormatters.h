#pragma once

#include <cstdint>
#include <string>

namespace x58316_data
{
// Decimal text with at least `width` characters, zeros placed between an
// optional minus sign and the digits; never cut (-5 at width 3 is "-05").
std::string formatZeroFilled(int16_t value, int width);

// The formatters of the value-text kinds. Each takes the value and the
// parameter's full name; only the wave formatter reads the name.
std::string valueToText1Digit(int16_t value, const std::string& parameterName);
std::string valueToText2Digits(int16_t value, const std::string& parameterName);
std::string valueToText3Digits(int16_t value, const std::string& parameterName);
std::string valueToText5Digits(int16_t value, const std::string& parameterName);

// Always signed, zero-filled to three characters: "+07", "+00", "-12".
std::string valueToTextSigned(int16_t value, const std::string& parameterName);

// One character, the low 8 bits of the value.
std::string valueToTextCharacter(int16_t value, const std::string& parameterName);

// "SAW", "TRI", then "SQR" for "VCO1 Wave" and "NOISE" for any other
// parameter; "Invalid!" for any other value.
std::string valueToTextWaveName(int16_t value, const std::string& parameterName);

// "Off" for 0, "On" otherwise.
std::string valueToTextOffOn(int16_t value, const std::string& parameterName);

// The display offset of kind 14, wrapping in 16 bits.
int16_t displayOffsetPlusOne(int16_t value);
int16_t displayOffsetMinusOne(int16_t value);
} // namespace x58316_data
