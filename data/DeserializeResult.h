#pragma once

namespace x58316_data
{
// Result codes of the container deserializers.
namespace DeserializeResult
{
constexpr int success = 0;
constexpr int wrongContainerKind = 1;  // the top identifier belongs to another kind
constexpr int unreadableContainer = 2; // a header or a section's data is missing or short
constexpr int badInformation = 3;      // program or tuning: no information document with an accepted root
constexpr int badProgramSection = 3;   // library: a program section cannot be read
constexpr int badTuneScaleSection = 4; // library: a user-scale section cannot be read
constexpr int badTuneOctSection = 5;   // library: a user-octave section cannot be read
} // namespace DeserializeResult
} // namespace x58316_data
