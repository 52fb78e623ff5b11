/*
 * Checks the exact bytes of the system-exclusive messages sent to the instrument: the identity
 * inquiry, the dump requests for programs and user tunings, and the dumps themselves. Requests are
 * compared byte for byte. The long dumps are checked by size and MD5 digest, built from images
 * filled with a fixed pattern, so any change in packing or framing changes the digest. bytesOf and
 * digestOf turn a juce::MemoryBlock into values EXPECT_EQ can compare.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "data/Md5Hash.h"
#include "data/ProgramData.h"
#include "midi/InstrumentMessages.h"

using namespace x58316_midi;

namespace
{
constexpr int familyId = 0x0144;

std::vector<uint8_t> bytesOf(const juce::MemoryBlock& block)
{
    const auto* begin = static_cast<const uint8_t*>(block.getData());
    return std::vector<uint8_t>(begin, begin + block.getSize());
}

juce::String digestOf(const juce::MemoryBlock& block)
{
    return data::md5Hex(block.getData(), block.getSize());
}

x58316_data::ProgramData patternProgram()
{
    x58316_data::ProgramData program;
    for (int i = 0; i < x58316_data::ProgramData::imageSize; ++i)
        program.image[i] = (uint8_t) ((i * 37 + 11) & 0xFF);
    program.updateHash();
    return program;
}

// Note bytes with bit 7 set on every third one, which the dumps must clear.
template <typename Tuning>
Tuning patternTuning()
{
    Tuning tuning;
    for (int i = 0; i < Tuning::notesSize; ++i)
        tuning.getNoteBytes()[i] = (uint8_t) ((i % 3 == 0 ? (i * 5) | 0x80 : i * 5) & 0xFF);
    tuning.updateHash();
    return tuning;
}
} // namespace

TEST(InstrumentMessages, DeviceInquiryIsTheUniversalIdentityRequest)
{
    EXPECT_EQ(bytesOf(makeDeviceInquiryMessage()), (std::vector<uint8_t> { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 }));
}

TEST(InstrumentMessages, RequestsCarryChannelFamilyAndNumber)
{
    // Channel 3 appears as 0x33, and number 5 appears as 0x05 followed by 0x00.
    EXPECT_EQ(bytesOf(makeProgramDumpRequestMessage(familyId, 3, 5)),
              (std::vector<uint8_t> { 0xF0, 0x42, 0x33, 0x00, 0x01, 0x44, 0x1C, 0x05, 0x00, 0xF7 }));
    EXPECT_EQ(bytesOf(makeProgramDumpRequestMessage(familyId, 0, 99)),
              (std::vector<uint8_t> { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x44, 0x1C, 0x63, 0x00, 0xF7 }));
    // Above 127 the number takes two 7-bit bytes, low byte first.
    EXPECT_EQ(bytesOf(makeProgramDumpRequestMessage(familyId, 15, 200)),
              (std::vector<uint8_t> { 0xF0, 0x42, 0x3F, 0x00, 0x01, 0x44, 0x1C, 0x48, 0x01, 0xF7 }));

    EXPECT_EQ(bytesOf(makeTuneScaleDumpRequestMessage(familyId, 1, 5)),
              (std::vector<uint8_t> { 0xF0, 0x42, 0x31, 0x00, 0x01, 0x44, 0x14, 0x05, 0xF7 }));
    EXPECT_EQ(bytesOf(makeTuneOctDumpRequestMessage(familyId, 0, 2)),
              (std::vector<uint8_t> { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x44, 0x15, 0x02, 0xF7 }));

    // Only the low nibble of the channel and seven bits of each family byte go out.
    EXPECT_EQ(bytesOf(makeTuneOctDumpRequestMessage(0x81C4, 0x12, 0)),
              (std::vector<uint8_t> { 0xF0, 0x42, 0x32, 0x00, 0x01, 0x44, 0x15, 0x00, 0xF7 }));
}

// Expected digests computed independently (Python) from the same image and
// notes, packed and framed as the protocol describes.
TEST(InstrumentMessages, ProgramDumpsPackTheImage)
{
    const auto program = patternProgram();

    const auto dump = makeProgramDumpMessage(familyId, 3, 99, program);
    ASSERT_EQ(dump.getSize(), 522u);
    EXPECT_EQ(digestOf(dump), "86bccd09be044f7129468925199d78dd");

    const auto current = makeCurrentProgramDumpMessage(familyId, 0, program);
    // The current-program dump takes no program number and comes out two bytes shorter than the
    // numbered dump.
    ASSERT_EQ(current.getSize(), 520u);
    EXPECT_EQ(digestOf(current), "24013a2264db1f8381023a1e89b9faaa");
}

TEST(InstrumentMessages, TuningDumpsSendNotesWithBitSevenCleared)
{
    const auto scale = makeTuneScaleDumpMessage(familyId, 2, 0x7F, patternTuning<x58316_data::TuneScaleData>());
    ASSERT_EQ(scale.getSize(), 393u);
    EXPECT_EQ(digestOf(scale), "7115dbce58d88c0a5a8b05feea2c905c");

    const auto octave = makeTuneOctDumpMessage(familyId, 2, 4, patternTuning<x58316_data::TuneOctData>());
    ASSERT_EQ(octave.getSize(), 45u);
    EXPECT_EQ(digestOf(octave), "b5122a1d3bd0404c863075598ac2b1e4");
}
