#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform::midi
{
// What a simulated instrument keeps: 100 programs, 6 user scales, 6 user
// octaves, its global data, and the current program, user scale and user
// octave. The initial contents are fixed (the same on every run) and every
// program holds bytes of 0x80 and above, so that the 7-bit packing of the
// dumps has work to do.
struct SimulatedInstrumentMemory
{
    static constexpr int programCount = 100;
    static constexpr int programSize = 448;
    static constexpr int userTuningCount = 6;
    static constexpr int userScaleSize = 384; // 128 notes of 3 bytes
    static constexpr int userOctaveSize = 36; // 12 notes of 3 bytes
    static constexpr int globalSize = 96;

    using Program = std::array<uint8_t, programSize>;
    using UserScale = std::array<uint8_t, userScaleSize>;
    using UserOctave = std::array<uint8_t, userOctaveSize>;
    using Global = std::array<uint8_t, globalSize>;

    SimulatedInstrumentMemory();

    // The initial contents: program n is named "Sim Prog nnn" (n + 1, three
    // digits); tuning bytes are 7-bit.
    static Program initialProgram(int number);
    static UserScale initialUserScale(int slot);
    static UserOctave initialUserOctave(int slot);
    static Global initialGlobal();

    std::array<Program, programCount> programs;
    std::array<UserScale, userTuningCount> userScales;
    std::array<UserOctave, userTuningCount> userOctaves;
    Global global;
    Program currentProgram;
    UserScale currentUserScale;
    UserOctave currentUserOctave;
};

// The instrument's own 7-bit packing of program and global data: groups of
// seven bytes, each preceded by a byte holding their top bits (bit k for the
// k-th byte of the group).
std::vector<uint8_t> packSevenBit(const uint8_t* data, int length);
std::vector<uint8_t> unpackSevenBit(const uint8_t* packed, int packedLength);
} // namespace platform::midi
