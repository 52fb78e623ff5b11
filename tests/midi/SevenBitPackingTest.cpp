#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "data/Md5Hash.h"
#include "midi/SevenBitPacking.h"

using x58316_midi::decode7Bit;
using x58316_midi::encode7Bit;
using x58316_midi::packedLength;

namespace
{
std::vector<uint8_t> patternBytes(int count)
{
    std::vector<uint8_t> bytes((size_t) count);
    for (int i = 0; i < count; ++i)
        bytes[(size_t) i] = (uint8_t) ((i * 37 + 11) & 0xFF);
    return bytes;
}
} // namespace

TEST(SevenBitPacking, PackedLengthAddsOneLeadingBytePerGroupOfSeven)
{
    EXPECT_EQ(packedLength(448), 512);
    EXPECT_EQ(packedLength(96), 110);
    EXPECT_EQ(packedLength(7), 8);
    EXPECT_EQ(packedLength(8), 10);
    EXPECT_EQ(packedLength(1), 2);
    EXPECT_EQ(packedLength(0), 0);
    EXPECT_EQ(packedLength(-3), 0);
}

// One group with a single high byte at each position k: the leading byte is
// exactly bit k, the byte goes out as 0x7F and unpacking restores it.
TEST(SevenBitPacking, HighBitAtEveryPositionOfAGroup)
{
    for (int k = 0; k < 7; ++k)
    {
        SCOPED_TRACE(k);
        uint8_t data[7] = { 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07 };
        data[k] = 0xFF;

        uint8_t wire[8] = {};
        encode7Bit(wire, data, 7);

        EXPECT_EQ(wire[0], 1 << k);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(wire[i + 1], i == k ? 0x7F : i + 1);

        uint8_t back[7] = {};
        decode7Bit(back, wire, 7);
        EXPECT_EQ(0, std::memcmp(back, data, 7));
    }
}

TEST(SevenBitPacking, AllHighBitsSetEveryLeadingBit)
{
    const uint8_t data[7] = { 0x80, 0x81, 0xC0, 0xFE, 0xFF, 0x90, 0xAA };
    uint8_t wire[8] = {};
    encode7Bit(wire, data, 7);
    const uint8_t expected[8] = { 0x7F, 0x00, 0x01, 0x40, 0x7E, 0x7F, 0x10, 0x2A };
    EXPECT_EQ(0, std::memcmp(wire, expected, 8));
}

// The program image: 448 bytes become exactly 512 wire bytes (digest
// computed independently with Python) and come back unchanged.
TEST(SevenBitPacking, ProgramImageTakes512BytesAndRoundTrips)
{
    const auto image = patternBytes(448);
    std::vector<uint8_t> wire(513, 0xEE); // one guard byte
    encode7Bit(wire.data(), image.data(), 448);

    EXPECT_EQ(wire[512], 0xEE);
    EXPECT_EQ(data::md5Hex(wire.data(), 512), "dc1925a71c10c30ff786369fb923ec7e");
    const uint8_t firstBytes[16] = { 0x70, 0x0b, 0x30, 0x55, 0x7a, 0x1f, 0x44, 0x69,
                                     0x70, 0x0e, 0x33, 0x58, 0x7d, 0x22, 0x47, 0x6c };
    EXPECT_EQ(0, std::memcmp(wire.data(), firstBytes, 16));
    for (int i = 0; i < 512; ++i)
        ASSERT_LT(wire[(size_t) i], 0x80) << i;

    std::vector<uint8_t> back(448);
    decode7Bit(back.data(), wire.data(), 448);
    EXPECT_EQ(back, image);
}

TEST(SevenBitPacking, ShortLastGroupAndNothingForEmptyInput)
{
    const uint8_t data[9] = { 1, 2, 3, 4, 5, 6, 7, 0x88, 0x09 };
    uint8_t wire[12] = {};
    encode7Bit(wire, data, 9);
    const uint8_t expected[11] = { 0, 1, 2, 3, 4, 5, 6, 7, 0x01, 0x08, 0x09 };
    EXPECT_EQ(0, std::memcmp(wire, expected, 11));
    EXPECT_EQ(wire[11], 0);

    uint8_t back[9] = {};
    decode7Bit(back, wire, 9);
    EXPECT_EQ(0, std::memcmp(back, data, 9));

    uint8_t untouched[2] = { 0xAB, 0xCD };
    encode7Bit(untouched, data, 0);
    encode7Bit(untouched, data, -1);
    decode7Bit(untouched, wire, 0);
    EXPECT_EQ(untouched[0], 0xAB);
    EXPECT_EQ(untouched[1], 0xCD);
}

// Unpacking takes a data byte as received and only adds bit 7 from the
// leading byte; leading bits beyond the group's length are ignored.
TEST(SevenBitPacking, UnpackingOnlyAddsBitSeven)
{
    const uint8_t wire[4] = { 0x7E, 0x01, 0x02, 0x03 };
    uint8_t back[3] = {};
    decode7Bit(back, wire, 3);
    EXPECT_EQ(back[0], 0x01);
    EXPECT_EQ(back[1], 0x82);
    EXPECT_EQ(back[2], 0x83);
}
