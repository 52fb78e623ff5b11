/*
 * Gives the simulated instrument memory contents that are fixed and derived only from each program
 * number or slot. It also provides the instrument's 7-bit packing, in which each group of up to
 * seven bytes is preceded by a byte gathering their top bits. The current program, scale and
 * octave start as copies of the first stored one.
 */
#include "platform/midi/simulator/SimulatedInstrumentMemory.h"

#include <cstdio>
#include <cstring>

namespace platform::midi
{
SimulatedInstrumentMemory::SimulatedInstrumentMemory()
{
    for (int n = 0; n < programCount; ++n)
        programs[(size_t) n] = initialProgram(n);
    for (int s = 0; s < userTuningCount; ++s)
    {
        userScales[(size_t) s] = initialUserScale(s);
        userOctaves[(size_t) s] = initialUserOctave(s);
    }
    global = initialGlobal();
    // The current copies are separate arrays, so changing programs[0] later does not change
    // currentProgram.
    currentProgram = programs[0];
    currentUserScale = userScales[0];
    currentUserOctave = userOctaves[0];
}

SimulatedInstrumentMemory::Program SimulatedInstrumentMemory::initialProgram(int number)
{
    Program program {};
    // Bytes 0 to 3 hold "PROG" and bytes 4 to 15 the name; the formula fills everything from byte
    // 16 on.
    std::memcpy(program.data(), "PROG", 4);
    char name[32];
    // The modulo keeps the number at three digits; program 0 gives "Sim Prog 001", exactly 12
    // characters, so the 12-byte copy below takes the name without its terminator.
    std::snprintf(name, sizeof name, "Sim Prog %03d", (number + 1) % 1000);
    std::memcpy(program.data() + 4, name, 12);
    for (int k = 16; k < programSize; ++k)
        program[(size_t) k] = (uint8_t) (number * 73 + k * 151 + 0x35);
    return program;
}

SimulatedInstrumentMemory::UserScale SimulatedInstrumentMemory::initialUserScale(int slot)
{
    UserScale scale {};
    for (int note = 0; note < 128; ++note)
    {
        // On even slots a note maps to itself and on odd slots to the next note; the last note
        // stays 127, so the first byte never leaves the 7-bit range.
        scale[(size_t) (note * 3)] = (uint8_t) (note < 127 ? note + (slot % 2) : 127);
        scale[(size_t) (note * 3 + 1)] = (uint8_t) ((note * 5 + slot * 11) & 0x7F);
        scale[(size_t) (note * 3 + 2)] = (uint8_t) ((note * 13 + slot * 7) & 0x7F);
    }
    return scale;
}

SimulatedInstrumentMemory::UserOctave SimulatedInstrumentMemory::initialUserOctave(int slot)
{
    UserOctave octave {};
    for (int note = 0; note < 12; ++note)
    {
        // Slot 0 gives -2 & 0x7F = 0x7E, the 7-bit two's-complement form of -2; slot 5 gives 3.
        octave[(size_t) (note * 3)] = (uint8_t) ((slot - 2) & 0x7F); // a signed 7-bit semitone offset
        octave[(size_t) (note * 3 + 1)] = (uint8_t) ((note * 9 + slot * 3) & 0x7F);
        octave[(size_t) (note * 3 + 2)] = (uint8_t) ((note * 17 + slot) & 0x7F);
    }
    return octave;
}

SimulatedInstrumentMemory::Global SimulatedInstrumentMemory::initialGlobal()
{
    Global global {};
    for (int k = 0; k < globalSize; ++k)
        global[(size_t) k] = (uint8_t) (k * 31 + 0x80);
    return global;
}

std::vector<uint8_t> packSevenBit(const uint8_t* data, int length)
{
    std::vector<uint8_t> packed;
    for (int start = 0; start < length; start += 7)
    {
        // The last group may be shorter: 10 bytes pack into 1 + 7 and 1 + 3, which is 12 bytes.
        const int groupLength = length - start < 7 ? length - start : 7;
        uint8_t topBits = 0;
        for (int k = 0; k < groupLength; ++k)
            if ((data[start + k] & 0x80) != 0)
                topBits = (uint8_t) (topBits | (1 << k));
        packed.push_back(topBits);
        for (int k = 0; k < groupLength; ++k)
            packed.push_back((uint8_t) (data[start + k] & 0x7F));
    }
    return packed;
}

std::vector<uint8_t> unpackSevenBit(const uint8_t* packed, int packedLength)
{
    std::vector<uint8_t> data;
    for (int start = 0; start < packedLength; start += 8)
    {
        const uint8_t topBits = packed[start];
        // A short final group yields only the bytes present, so the 12 packed bytes above unpack
        // back to 10. Top bits for absent bytes are ignored.
        for (int k = 0; k < 7 && start + 1 + k < packedLength; ++k)
            data.push_back((uint8_t) ((packed[start + 1 + k] & 0x7F) | (((topBits >> k) & 1) << 7)));
    }
    return data;
}
} // namespace platform::midi
