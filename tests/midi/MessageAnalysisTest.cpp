/*
 * Checks analyzeMessage, which sorts one MIDI message for a given family id into an AnalyzedKind
 * with a number and a data block. Each test builds its messages with instrumentMessage, which lays
 * the fixed header over a heap buffer of exact size and ends it with 0xF7. The messages go through
 * analyze with familyId. The parameterised suite pins each dump's shortest accepted length. The
 * other tests cover the data-less kinds, image unpacking, request numbers, header matching,
 * identity replies and reads past the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "midi/AnalyzedKind.h"
#include "midi/MessageAnalysis.h"

using x58316_midi::AnalyzedInformation;
using x58316_midi::AnalyzedKind;
using x58316_midi::analyzeMessage;

namespace
{
// Bytes 4 and 5 of every built header, 0x01 and 0x44, are this id's high and low parts; passing
// 0x0145 instead makes the same message Nothing.
constexpr int familyId = 0x0144;

// A message of exactly `length` bytes on the heap, so that the address
// sanitizer catches any read past its end: the instrument header with the
// function code, then `fill`, closed by 0xF7.
std::vector<uint8_t> instrumentMessage(uint8_t function, size_t length, uint8_t fill = 0x00, uint8_t channelByte = 0x30)
{
    std::vector<uint8_t> bytes(length, fill);
    const uint8_t header[7] = { 0xF0, 0x42, channelByte, 0x00, 0x01, 0x44, function };
    // For lengths of 7 or less only the first length header bytes are copied.
    std::memcpy(bytes.data(), header, std::min(length, sizeof(header)));
    // Set after the header copy, so at length 8 the message is header plus 0xF7 alone, and at 7 or
    // less the 0xF7 replaces a header byte.
    bytes.back() = 0xF7;
    return bytes;
}

// Passes the vector's exact size, so analysis sees only the built bytes.
AnalyzedInformation analyze(const std::vector<uint8_t>& bytes)
{
    return analyzeMessage(bytes.data(), bytes.size(), familyId);
}

struct BoundaryCase
{
    const char* name;
    uint8_t function;
    // Shortest length that analyses as kind; one byte fewer must be Broken.
    size_t minimumLength;
    int kind;
    // Size of the analysed image, not of the packed bytes in the message.
    size_t dataSize;
};
} // namespace

class DumpLengthBoundary : public testing::TestWithParam<BoundaryCase>
{
};

TEST_P(DumpLengthBoundary, WholeAtMinimumLengthBrokenOneByteShort)
{
    const auto& c = GetParam();

    const auto whole = analyze(instrumentMessage(c.function, c.minimumLength));
    EXPECT_EQ(whole.kind, c.kind);
    EXPECT_EQ(whole.data.getSize(), c.dataSize);

    const auto longer = analyze(instrumentMessage(c.function, c.minimumLength + 5));
    EXPECT_EQ(longer.kind, c.kind);
    EXPECT_EQ(longer.data.getSize(), c.dataSize);

    // One byte short yields Broken with number 0 and no data, not a partial image.
    const auto broken = analyze(instrumentMessage(c.function, c.minimumLength - 1));
    EXPECT_EQ(broken.kind, AnalyzedKind::Broken);
    EXPECT_EQ(broken.number, 0);
    EXPECT_EQ(broken.data.getSize(), 0u);

    // Header and closing byte alone: a dump function with no body is Broken, not Nothing.
    EXPECT_EQ(analyze(instrumentMessage(c.function, 8)).kind, AnalyzedKind::Broken);
}

// ProgramDump: 7 header bytes, 2 number bytes, 448 image bytes packed as 64 groups of one flag
// byte and seven data bytes (512), then 0xF7: 7 + 2 + 512 + 1 = 522. CurrentProgramDump has no
// number bytes, hence 520. TuneScaleDump is 7 + 1 slot byte + 384 notes = 392, with no closing
// byte needed.
INSTANTIATE_TEST_SUITE_P(Dumps, DumpLengthBoundary,
    testing::Values(
        BoundaryCase { "ProgramDump", 0x4C, 522, AnalyzedKind::ProgramDump, 448 },
        BoundaryCase { "CurrentProgramDump", 0x40, 520, AnalyzedKind::CurrentProgramDump, 448 },
        BoundaryCase { "GlobalDump", 0x51, 118, AnalyzedKind::GlobalDump, 96 },
        BoundaryCase { "TuneScaleDump", 0x44, 392, AnalyzedKind::TuneScaleDump, 384 },
        BoundaryCase { "TuneOctDump", 0x45, 44, AnalyzedKind::TuneOctDump, 36 }),
    [](const testing::TestParamInfo<BoundaryCase>& info) { return std::string(info.param.name); });

// At length 8 nothing follows the function byte, so these kinds carry no number or data; unknown
// functions such as 0x11 and 0x7F give Nothing.
TEST(MessageAnalysis, ShortMessagesAreKindsWithoutData)
{
    struct Case
    {
        uint8_t function;
        int kind;
    };
    const Case cases[] = {
        { 0x10, AnalyzedKind::CurrentProgramDumpRequest },
        { 0x0E, AnalyzedKind::GlobalDumpRequest },
        { 0x26, AnalyzedKind::DataFormatError },
        { 0x23, AnalyzedKind::DataLoadCompleted },
        { 0x24, AnalyzedKind::DataLoadError },
        { 0xA3, AnalyzedKind::DataLoadCompleted }, // bit 7 of the function is ignored
        { 0x11, AnalyzedKind::Nothing },
        { 0x7F, AnalyzedKind::Nothing },
    };
    for (const auto& c : cases)
    {
        // Tags failures with the function code, since all cases share one loop.
        SCOPED_TRACE((int) c.function);
        const auto result = analyze(instrumentMessage(c.function, 8));
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_EQ(result.number, 0);
        EXPECT_EQ(result.data.getSize(), 0u);
    }
}

TEST(MessageAnalysis, ProgramDumpCarriesNumberAndUnpackedImage)
{
    // Program 101 = 0x65 low, 0 high; the first group has its third byte high.
    auto bytes = instrumentMessage(0x4C, 522);
    // Number low byte; byte 8 holds the high byte in units of 128.
    bytes[7] = 0x65;
    bytes[8] = 0x00;
    // Flag byte of the first group: its bit 2 becomes the top bit of the group's third data byte,
    // so 0x7F at byte 12 reads back as 0xFF in image[2], while 0x50 and 0x52 keep their values.
    bytes[9] = 0x04;
    bytes[10] = 0x50; // 'P'
    bytes[11] = 0x52; // 'R'
    bytes[12] = 0x7F;

    const auto result = analyze(bytes);
    ASSERT_EQ(result.kind, AnalyzedKind::ProgramDump);
    EXPECT_EQ(result.number, 101);
    const auto* image = static_cast<const uint8_t*>(result.data.getData());
    EXPECT_EQ(image[0], 0x50);
    EXPECT_EQ(image[1], 0x52);
    EXPECT_EQ(image[2], 0xFF);
    // Zero fill with zero flag bytes unpacks to zero up to the image's last byte.
    EXPECT_EQ(image[447], 0x00);

    bytes[8] = 0x01; // high byte: 1 * 128 + 101
    EXPECT_EQ(analyze(bytes).number, 229);
}

TEST(MessageAnalysis, TuningDumpsCarrySlotAndMaskedNotes)
{
    // One past the minimum, so the last byte is 0xF7; notes start at byte 8 after the slot at byte
    // 7, so note 383 is byte 8 + 383 = 391.
    auto scale = instrumentMessage(0x44, 393, 0x11);
    scale[7] = 3;
    scale[8] = 0x7F;
    scale[391] = 0x22;
    const auto scaleResult = analyze(scale);
    ASSERT_EQ(scaleResult.kind, AnalyzedKind::TuneScaleDump);
    EXPECT_EQ(scaleResult.number, 3);
    const auto* notes = static_cast<const uint8_t*>(scaleResult.data.getData());
    EXPECT_EQ(notes[0], 0x7F);
    EXPECT_EQ(notes[1], 0x11);
    EXPECT_EQ(notes[383], 0x22);

    // A 392-byte scale dump (no closing byte) is accepted.
    auto withoutEnd = instrumentMessage(0x44, 392, 0x11);
    withoutEnd.back() = 0x33;
    // At exactly 392 bytes the last byte is note 383 itself.
    EXPECT_EQ(static_cast<const uint8_t*>(analyze(withoutEnd).data.getData())[383], 0x33);

    // 7 header + 1 slot + 36 notes + 0xF7 = 45 bytes.
    auto octave = instrumentMessage(0x45, 45, 0x05);
    octave[7] = 5;
    const auto octaveResult = analyze(octave);
    ASSERT_EQ(octaveResult.kind, AnalyzedKind::TuneOctDump);
    EXPECT_EQ(octaveResult.number, 5);
    EXPECT_EQ(octaveResult.data.getSize(), 36u);
    EXPECT_EQ(static_cast<const uint8_t*>(octaveResult.data.getData())[35], 0x05);
}

TEST(MessageAnalysis, RequestsAndTheirSlotLimit)
{
    auto programRequest = instrumentMessage(0x1C, 10);
    programRequest[7] = 0x48;
    programRequest[8] = 0x01;
    const auto program = analyze(programRequest);
    EXPECT_EQ(program.kind, AnalyzedKind::ProgramDumpRequest);
    // 0x48 = 72 low, plus 0x01 × 128 high, gives 200.
    EXPECT_EQ(program.number, 200);

    for (uint8_t function : { (uint8_t) 0x14, (uint8_t) 0x15 })
    {
        const int kind = function == 0x14 ? AnalyzedKind::TuneScaleDumpRequest : AnalyzedKind::TuneOctDumpRequest;
        auto request = instrumentMessage(function, 9);
        // Slot 5 is accepted, yet the result's number stays 0.
        request[7] = 5;
        EXPECT_EQ(analyze(request).kind, kind);
        EXPECT_EQ(analyze(request).number, 0);
        // Slot 6 turns the request into Nothing rather than Broken.
        request[7] = 6;
        EXPECT_EQ(analyze(request).kind, AnalyzedKind::Nothing);
    }
}

// Requests too short to hold their number or slot are not read past their
// end: they count as Nothing.
TEST(MessageAnalysis, TruncatedRequestsAreNothing)
{
    // A program request needs bytes 7 and 8 before its closing byte, so 10 bytes; a tuning request
    // needs byte 7, so 9.
    EXPECT_EQ(analyze(instrumentMessage(0x1C, 8)).kind, AnalyzedKind::Nothing);
    EXPECT_EQ(analyze(instrumentMessage(0x1C, 9)).kind, AnalyzedKind::Nothing);
    EXPECT_EQ(analyze(instrumentMessage(0x14, 8)).kind, AnalyzedKind::Nothing);
    EXPECT_EQ(analyze(instrumentMessage(0x15, 8)).kind, AnalyzedKind::Nothing);
}

// Every function code at every short length, each message exactly as long
// as it says: under the address sanitizer this proves no byte past the end
// is read.
TEST(MessageAnalysis, NoReadPastTheEndOfShortMessages)
{
    // All 128 function codes at every length from 2 through 12.
    for (int function = 0; function < 128; ++function)
        for (size_t length = 2; length <= 12; ++length)
        {
            const auto bytes = instrumentMessage((uint8_t) function, length);
            // An allocation of exactly length bytes, so a read one byte past it hits the
            // sanitizer.
            auto heapCopy = std::make_unique<uint8_t[]>(length);
            std::memcpy(heapCopy.get(), bytes.data(), length);
            const auto result = analyzeMessage(heapCopy.get(), length, familyId);
            // Below 8 bytes nothing is classified; longer messages are only checked for not
            // reading past the end.
            if (length < 8)
                EXPECT_EQ(result.kind, AnalyzedKind::Nothing) << function << " " << length;
        }

    const uint8_t startOnly[1] = { 0xF0 };
    EXPECT_EQ(analyzeMessage(startOnly, 1, familyId).kind, AnalyzedKind::Nothing);
    // A null pointer with length 0 must be answered without reading anything.
    EXPECT_EQ(analyzeMessage(nullptr, 0, familyId).kind, AnalyzedKind::Nothing);
}

TEST(MessageAnalysis, ForeignMessagesAreNothingAndOtherChannelsAccepted)
{
    auto completed = instrumentMessage(0x23, 8);
    EXPECT_EQ(analyze(completed).kind, AnalyzedKind::DataLoadCompleted);

    // 0x35 in byte 2 is accepted like 0x30, while 0x40 below is rejected.
    auto onChannel5 = instrumentMessage(0x23, 8, 0, 0x35);
    EXPECT_EQ(analyze(onChannel5).kind, AnalyzedKind::DataLoadCompleted);

    auto otherManufacturer = completed;
    otherManufacturer[1] = 0x43;
    EXPECT_EQ(analyze(otherManufacturer).kind, AnalyzedKind::Nothing);

    auto otherFamily = completed;
    otherFamily[5] = 0x45;
    EXPECT_EQ(analyze(otherFamily).kind, AnalyzedKind::Nothing);

    auto otherFamilyHigh = completed;
    otherFamilyHigh[4] = 0x02;
    EXPECT_EQ(analyze(otherFamilyHigh).kind, AnalyzedKind::Nothing);

    auto notAChannelByte = instrumentMessage(0x23, 8, 0, 0x40);
    EXPECT_EQ(analyze(notAChannelByte).kind, AnalyzedKind::Nothing);

    auto byteThreeIgnored = completed;
    byteThreeIgnored[3] = 0x55;
    EXPECT_EQ(analyze(byteThreeIgnored).kind, AnalyzedKind::DataLoadCompleted);

    EXPECT_EQ(analyzeMessage(completed.data(), completed.size(), 0x0145).kind, AnalyzedKind::Nothing);
}

// A universal identity reply is recognised only by its length and a few fixed bytes, never by
// family id.
TEST(MessageAnalysis, IdentityReplyOnlyAtExactlyFifteenBytes)
{
    const std::vector<uint8_t> reply = { 0xF0, 0x7E, 0x05, 0x06, 0x02, 0x42, 0x44, 0x01,
                                         0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0xF7 };
    const auto result = analyze(reply);
    ASSERT_EQ(result.kind, AnalyzedKind::DeviceInquiryReply);
    EXPECT_EQ(result.number, 0);
    // The data is the whole 15-byte message, header and closing byte included.
    ASSERT_EQ(result.data.getSize(), 15u);
    EXPECT_EQ(0, std::memcmp(result.data.getData(), reply.data(), 15));

    // Another maker's identity is still an identity reply; the inquiry judges it.
    auto otherMaker = reply;
    otherMaker[5] = 0x41;
    EXPECT_EQ(analyze(otherMaker).kind, AnalyzedKind::DeviceInquiryReply);

    auto shorter = reply;
    // One byte fewer or one more, 14 or 16 bytes, is Nothing.
    shorter.erase(shorter.begin() + 13);
    EXPECT_EQ(analyze(shorter).kind, AnalyzedKind::Nothing);

    auto longer = reply;
    longer.insert(longer.begin() + 13, 0x00);
    EXPECT_EQ(analyze(longer).kind, AnalyzedKind::Nothing);

    auto notAReply = reply;
    // Byte 4 is checked: with 0x01 there the message is not taken as a reply.
    notAReply[4] = 0x01;
    EXPECT_EQ(analyze(notAReply).kind, AnalyzedKind::Nothing);

    auto notGeneralInformation = reply;
    // Byte 3 is checked as well.
    notGeneralInformation[3] = 0x07;
    EXPECT_EQ(analyze(notGeneralInformation).kind, AnalyzedKind::Nothing);

    // A six-byte message with 0x7F in byte 1 is Nothing too.
    const std::vector<uint8_t> realTimeUniversal = { 0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7 };
    EXPECT_EQ(analyze(realTimeUniversal).kind, AnalyzedKind::Nothing);
}
