/*
 * Checks how a program image becomes display text: getParameterText finds an address in the
 * program parameter table, reads that field's bits from the image and hands the value to the name
 * list or formatter its value-text kind selects. A parameterised suite patches bytes in a copy of
 * the initial image, or passes no image, and compares the text read at one address. Further tests
 * check the value-text kinds table directly, the parameter table's layout against the image size,
 * the bit reader readParameterValue on its own, and the zero-filling formatter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/InitialProgramImage.h"
#include "data/ParameterNameLists.h"
#include "data/ParameterText.h"
#include "data/ProgramParameterTable.h"
#include "data/ValueTextFormatters.h"
#include "data/ValueTextKind.h"

using x58316_data::getParameterText;
using x58316_data::ParameterAddress;

namespace
{
// One case copies the initial image, overwrites the listed offset and value pairs, then reads one
// address; with nullImage set, nullptr is passed instead and every field reads as 0 before
// clamping.
struct ParameterTextCase
{
    // Printed through PrintTo, so a failing case is named by this text rather than by a dump of
    // the struct's bytes.
    const char* description;
    bool nullImage;
    std::vector<std::pair<int, uint8_t>> bytes; // written over the initial image
    ParameterAddress address;
    const char* text;
};

// Google Test finds this overload by argument-dependent lookup in the same namespace as
// ParameterTextCase and uses it wherever it prints a case.
void PrintTo(const ParameterTextCase& c, std::ostream* os)
{
    *os << c.description;
}

// Only block 0 gives text in these cases; the index selects an entry of the program parameter
// table, as the "index 16" case returning empty text shows.
ParameterAddress program(uint16_t index)
{
    return { 0, index };
}

class ParameterTexts : public testing::TestWithParam<ParameterTextCase>
{
};
} // namespace

TEST_P(ParameterTexts, ReadTheImageThroughTheDescriptor)
{
    const auto& c = GetParam();
    // A local copy keeps each case's patches away from the shared initProgramImage and from the
    // other cases.
    uint8_t image[x58316_data::programImageSize];
    std::memcpy(image, x58316_data::initProgramImage, sizeof(image));
    // Offsets are byte positions in the image, not parameter indices: 30 and 31 hold the wave
    // fields, 38 the scale set, 42 the slider, and name characters sit at offset 4 plus their
    // index.
    for (const auto& [offset, value] : c.bytes)
        image[offset] = value;
    EXPECT_EQ(getParameterText(c.nullImage ? nullptr : image, c.address), c.text);
}

// Worked cases: wave byte 0x40 has top bits 01, value 1, so TRI; 0xC0 gives 3, clamped to 2, so
// SAW; value 0 reads SQR for VCO1 but NOISE for VCO2. With no image the slider reads 0 and shows
// its numbered placeholder "-- 00 --". Scale sets 128 to 133 are user scales and 134 to 139 user
// octaves, and 200 clamps to 139; sliders 79 and 255 clamp to 78. Name byte 0x1F clamps up to a
// space, 0x7E and 0xFF down to '}'.
INSTANTIATE_TEST_SUITE_P(Cases, ParameterTexts,
    testing::Values(
        // Addresses outside the program table.
        ParameterTextCase { "block 1", false, {}, { 1, 12 }, "" },
        ParameterTextCase { "block 65535", false, {}, { 65535, 0 }, "" },
        ParameterTextCase { "index 16", false, {}, { 0, 16 }, "" },
        ParameterTextCase { "index 65535", false, {}, { 0, 65535 }, "" },
        // The initial program.
        ParameterTextCase { "initial VCO1 wave", false, {}, program(12), "SAW" },
        ParameterTextCase { "initial VCO2 wave", false, {}, program(13), "SAW" },
        ParameterTextCase { "initial slider", false, {}, program(14), "PITCH BEND" },
        ParameterTextCase { "initial scale set", false, {}, program(15), "Equal Temp" },
        ParameterTextCase { "initial name 1", false, {}, program(0), "I" },
        ParameterTextCase { "initial name 5", false, {}, program(4), " " },
        ParameterTextCase { "initial name 12", false, {}, program(11), "m" },
        // Waves: the top two bits only, clamped to 0 to 2.
        ParameterTextCase { "VCO1 wave 0x40", false, { { 30, 0x40 } }, program(12), "TRI" },
        ParameterTextCase { "VCO1 wave 0x3F", false, { { 30, 0x3F } }, program(12), "SQR" },
        ParameterTextCase { "VCO2 wave 0x00", false, { { 31, 0x00 } }, program(13), "NOISE" },
        ParameterTextCase { "VCO2 wave 0x7F", false, { { 31, 0x7F } }, program(13), "TRI" },
        ParameterTextCase { "VCO2 wave 0xC0", false, { { 31, 0xC0 } }, program(13), "SAW" },
        // No image: every value is 0, then clamped.
        ParameterTextCase { "no image VCO1", true, {}, program(12), "SQR" },
        ParameterTextCase { "no image VCO2", true, {}, program(13), "NOISE" },
        ParameterTextCase { "no image slider", true, {}, program(14), "-- 00 --" },
        ParameterTextCase { "no image scale set", true, {}, program(15), "Equal Temp" },
        ParameterTextCase { "no image name", true, {}, program(3), " " },
        ParameterTextCase { "no image, block 1", true, {}, { 1, 0 }, "" },
        // Scale set names.
        ParameterTextCase { "scale set 22", false, { { 38, 22 } }, program(15), "QJ003" },
        ParameterTextCase { "scale set 23", false, { { 38, 23 } }, program(15), "TUNE 24" },
        ParameterTextCase { "scale set 99", false, { { 38, 99 } }, program(15), "TUNE100" },
        ParameterTextCase { "scale set 127", false, { { 38, 127 } }, program(15), "TUNE128" },
        ParameterTextCase { "scale set 128", false, { { 38, 128 } }, program(15), "UserScale1" },
        ParameterTextCase { "scale set 133", false, { { 38, 133 } }, program(15), "UserScale6" },
        ParameterTextCase { "scale set 134", false, { { 38, 134 } }, program(15), "UserOctave1" },
        ParameterTextCase { "scale set 139", false, { { 38, 139 } }, program(15), "UserOctave6" },
        ParameterTextCase { "scale set 200 clamped", false, { { 38, 200 } }, program(15), "UserOctave6" },
        // Slider assignments.
        ParameterTextCase { "slider 13", false, { { 42, 13 } }, program(14), "VCO1 PITCH" },
        ParameterTextCase { "slider 38", false, { { 42, 38 } }, program(14), "-- 38 --" },
        ParameterTextCase { "slider 54", false, { { 42, 54 } }, program(14), "VCO1 OCTAVE" },
        ParameterTextCase { "slider 78", false, { { 42, 78 } }, program(14), "-- 78 --" },
        ParameterTextCase { "slider 79 clamped", false, { { 42, 79 } }, program(14), "-- 78 --" },
        ParameterTextCase { "slider 255 clamped", false, { { 42, 255 } }, program(14), "-- 78 --" },
        // Name characters, clamped to 32 to 125.
        ParameterTextCase { "name 0x41", false, { { 4, 0x41 } }, program(0), "A" },
        ParameterTextCase { "name 0x1F", false, { { 9, 0x1F } }, program(5), " " },
        ParameterTextCase { "name 0x7E", false, { { 15, 0x7E } }, program(11), "}" },
        ParameterTextCase { "name 0xFF", false, { { 15, 0xFF } }, program(11), "}" }));

// kind is a raw index into valueTextKindTable; parameterName reaches the formatter, where kind 17
// uses it to pick a wave name set.
struct KindCase
{
    int kind;
    // int16_t lets kind 5 be checked at the bottom of the signed 16-bit range.
    int16_t value;
    const char* parameterName;
    const char* text;
};

class ValueTextKinds : public testing::TestWithParam<KindCase>
{
};

// Each kind reaches its formatter or name list as the kinds table says.
TEST_P(ValueTextKinds, TurnAValueIntoItsText)
{
    const auto& c = GetParam();
    const auto& entry = x58316_data::valueTextKindTable[c.kind];
    // The assertion requires at most one of a name list and a formatter per entry, so the if/else
    // below can only take one path; with neither, the text stays empty, as kind 0 expects.
    ASSERT_TRUE(entry.names == nullptr || entry.toText == nullptr);
    std::string text;
    if (entry.names != nullptr)
        text = entry.names[c.value];
    else if (entry.toText != nullptr)
        text = entry.toText(c.value, c.parameterName);
    EXPECT_EQ(text, c.text) << "kind " << c.kind;
}

// Worked values: kinds 1, 3 and 4 pad to a width that counts the minus sign, so -5 becomes "-05";
// kinds 9 to 12 put a plus sign before values of 0 and above, giving "+00" for 0. For kind 15,
// 0x141 prints the same "A" as 65, so only the low byte counts. Kind 17 picks SQR for 0 only under
// the exact name "VCO1 Wave"; the lowercase name gets NOISE, and 3 or -1 give "Invalid!". Kind 19
// shows 140 as TUNE141, one above the value, and kind 20 shows any non-zero value as On.
INSTANTIATE_TEST_SUITE_P(Cases, ValueTextKinds,
    testing::Values(KindCase { 0, 5, "", "" },
                    KindCase { 1, 5, "", "05" }, KindCase { 2, -5, "", "-5" }, KindCase { 8, 123, "", "123" },
                    KindCase { 3, 5, "", "005" }, KindCase { 4, -5, "", "-05" }, KindCase { 13, 1000, "", "1000" },
                    KindCase { 5, 42, "", "00042" }, KindCase { 5, -32768, "", "-32768" },
                    KindCase { 6, 7, "", "7" }, KindCase { 7, -7, "", "-7" },
                    KindCase { 9, 7, "", "+07" }, KindCase { 10, 0, "", "+00" }, KindCase { 11, -12, "", "-12" },
                    KindCase { 12, 100, "", "+100" },
                    KindCase { 14, 9, "", "009" },
                    KindCase { 15, 65, "", "A" }, KindCase { 15, 0x141, "", "A" },
                    KindCase { 16, 0, "", "Disable" }, KindCase { 16, 1, "", "Enable" },
                    KindCase { 17, 2, "VCO2 Wave", "SAW" }, KindCase { 17, 1, "VCO2 Wave", "TRI" },
                    KindCase { 17, 0, "VCO1 Wave", "SQR" }, KindCase { 17, 0, "VCO2 Wave", "NOISE" },
                    KindCase { 17, 0, "vco1 wave", "NOISE" }, KindCase { 17, 3, "VCO1 Wave", "Invalid!" },
                    KindCase { 17, -1, "VCO1 Wave", "Invalid!" },
                    KindCase { 18, 99, "", "-- 99 --" }, KindCase { 18, 57, "", "GATE TIME" },
                    KindCase { 19, 140, "", "TUNE141" }, KindCase { 19, 255, "", "TUNE256" },
                    KindCase { 20, 0, "", "Off" }, KindCase { 20, 1, "", "On" }, KindCase { 20, -1, "", "On" }));

// Kind 14 is the only entry with toDisplay and fromDisplay; they shift a value by one and wrap
// within 16 bits.
TEST(ValueTextKinds, OnlyKind14ConvertsForDisplayAndWrapsIn16Bits)
{
    for (int kind = 0; kind < x58316_data::numValueTextKinds; ++kind)
    {
        const auto& entry = x58316_data::valueTextKindTable[kind];
        EXPECT_EQ(entry.toDisplay != nullptr, kind == 14) << kind;
        EXPECT_EQ(entry.fromDisplay != nullptr, kind == 14) << kind;
    }
    const auto& offset = x58316_data::valueTextKindTable[14];
    EXPECT_EQ(offset.toDisplay(5), 6);
    EXPECT_EQ(offset.fromDisplay(6), 5);
    // 32767 plus one wraps to -32768 in 16 bits, and fromDisplay turns -32768 back into 32767.
    EXPECT_EQ(offset.toDisplay(32767), -32768);
    EXPECT_EQ(offset.fromDisplay(-32768), 32767);
}

// Each descriptor must lie inside the image, and its bit field inside its own bytes; kinds backed
// by a name list need a name for every value between minimum and maximum.
TEST(ProgramParameterTable, NameListsCoverEveryRangeAndFieldsFitTheImage)
{
    for (int i = 0; i < x58316_data::numProgramParameters; ++i)
    {
        const auto& d = x58316_data::programParameterTable[i];
        EXPECT_LE(d.byteOffset + d.byteCount, x58316_data::programImageSize) << d.name;
        EXPECT_LE(d.bitPosition + d.bitWidth, 8 * d.byteCount) << d.name;
        // The range counts both ends: minimum 0 and maximum 139 need 140 names.
        const int range = d.maximum - d.minimum + 1;
        if (d.valueTextKind == x58316_data::valueTextAssignableParameter)
            EXPECT_GE(x58316_data::numAssignableParameterNames, range) << d.name;
        if (d.valueTextKind == x58316_data::valueTextScaleSet)
            EXPECT_GE(x58316_data::numScaleSetNames, range) << d.name;
        if (d.valueTextKind == x58316_data::valueTextDisableEnable)
            EXPECT_GE(x58316_data::numDisableEnableNames, range) << d.name;
    }
    // Spot checks that index 11 is the last name character and index 15 the scale set.
    EXPECT_EQ(x58316_data::programParameterTable[11].name, "Program Name 12");
    EXPECT_EQ(x58316_data::programParameterTable[15].shortName, "Scale");
}

TEST(ParameterValues, SignedFieldsAndFieldsThatDoNotFitReadAsDocumented)
{
    // A signed 7-bit field in the low bits of byte 0, range -64 to 63, with no value-text kind;
    // the steps below change one field of it at a time.
    x58316_data::ParameterDescriptor d { "Test", "", "", -64, 63, 0, 0, 0, 1, 1, 7, 1, 0, x58316_data::valueTextNone,
                                         nullptr };
    const uint8_t bytes[] = { 0x7E, 0x34, 0x12 };
    // Bits 6 to 0 of 0x7E are 1111110: -2 as a 7-bit number.
    EXPECT_EQ(x58316_data::readParameterValue(bytes, sizeof(bytes), d), -2);
    // Read unsigned, the same seven bits give 0x7E, which is 126.
    d.isSigned = 0;
    EXPECT_EQ(x58316_data::readParameterValue(bytes, sizeof(bytes), d), 0x7E);

    // Two bytes, the first one lowest: 0x347E, top four bits 0x3.
    d.byteCount = 2;
    d.bitPosition = 0;
    d.bitWidth = 4;
    EXPECT_EQ(x58316_data::readParameterValue(bytes, sizeof(bytes), d), 0x3);
    // A field wider than its bytes, a block too short and no block read 0.
    d.bitWidth = 17;
    // 17 bits cannot fit in 2 bytes, which hold 16, so the reader gives 0 instead of a partial
    // value.
    EXPECT_EQ(x58316_data::readParameterValue(bytes, sizeof(bytes), d), 0);
    d.bitWidth = 4;
    // Offset 2 with 2 bytes needs 4 bytes, but the block holds only 3, so this read also gives 0.
    d.byteOffset = 2;
    EXPECT_EQ(x58316_data::readParameterValue(bytes, sizeof(bytes), d), 0);
    // A null block reads 0 even with a plausible size; the null-image text cases above rest on
    // this.
    EXPECT_EQ(x58316_data::readParameterValue(nullptr, sizeof(bytes), d), 0);
}

// The width is a minimum that counts the minus sign, so 123 at width 2 stays "123" and -5 at width
// 2 gets no zero.
TEST(ValueTextFormatters, ZeroFillNeverCuts)
{
    EXPECT_EQ(x58316_data::formatZeroFilled(5, 2), "05");
    EXPECT_EQ(x58316_data::formatZeroFilled(-5, 2), "-5");
    EXPECT_EQ(x58316_data::formatZeroFilled(-5, 3), "-05");
    EXPECT_EQ(x58316_data::formatZeroFilled(123, 2), "123");
    EXPECT_EQ(x58316_data::formatZeroFilled(0, 1), "0");
}
