/*
 * Tests ProgramData, which holds a program image, its MD5 hash and the programmer and comment
 * texts. A new program copies the initial image; the hash follows only the image and is refreshed
 * by updateHash or by setProgramName; the name lives in twelve bytes at offset 4. Serialization
 * writes a container of 32-byte headers with an image section and an information section, and
 * containers built by hand here check how the reader fills short images, reports failures while
 * keeping the program, and refuses oversized lengths and declarations in the information XML.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "data/ProgramData.h"
#include "data/ProgramDataSerializer.h"
#include "data/SerializedSectionData.h"

using x58316_data::ProgramData;

namespace
{
// MD5 of the 448-byte initial image, computed outside this code base
// (Python's hashlib over the bytes listed for the initial program).
constexpr const char* initialImageMd5 = "7863e5bf4a351456155b549c24eca178";
// The same image with byte 38 (Scale Set) set to 5.
constexpr const char* scaleSetFiveMd5 = "cc1633bf75570aa791c6b6ba28f94411";
} // namespace

// A default-constructed program matches defaultProgramData: the "PROG" tag at offset 0, the "SEQD"
// tag at offset 96, scale set 0 and empty texts.
TEST(ProgramData, NewProgramIsTheInitialProgram)
{
    ProgramData program;
    EXPECT_EQ(program.getProgramName(), "Init Program");
    EXPECT_EQ(program.image[ProgramData::scaleSetOffset], 0);
    // The hash is a hex string compared with a value computed elsewhere, so any change to the
    // initial image bytes fails this check.
    EXPECT_EQ(program.hash, initialImageMd5);
    EXPECT_EQ(std::memcmp(program.image, "PROG", 4), 0);
    EXPECT_EQ(std::memcmp(program.image + 96, "SEQD", 4), 0);
    EXPECT_TRUE(program.information.programmer.isEmpty());
    EXPECT_TRUE(program.information.comment.isEmpty());
    EXPECT_EQ(x58316_data::defaultProgramData.hash, initialImageMd5);
}

// Writing into image does not refresh the hash, so each change is followed by updateHash; the
// texts are outside the hash, the scale set byte is inside it.
TEST(ProgramData, HashFollowsTheImageButNotTheTexts)
{
    ProgramData program;
    program.information.programmer = "Someone";
    program.information.comment = "A comment";
    program.updateHash();
    EXPECT_EQ(program.hash, initialImageMd5);

    program.image[ProgramData::scaleSetOffset] = 5;
    program.updateHash();
    EXPECT_EQ(program.hash, scaleSetFiveMd5);
}

// written goes into setProgramName, stored is the raw name area at offset 4, and read is what
// getProgramName returns afterwards.
struct NameWriteCase
{
    std::string written;
    std::string stored; // the 12 bytes of the name area
    std::string read;
};

class ProgramNameWrite : public testing::TestWithParam<NameWriteCase>
{
};

TEST_P(ProgramNameWrite, IsPaddedOrCutToTwelveBytes)
{
    const auto& c = GetParam();
    ProgramData program;
    const auto hashBefore = program.hash;
    program.setProgramName(c.written);

    // The area is read raw, so trailing padding is checked byte for byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(program.image + 4), 12), c.stored);
    EXPECT_EQ(program.getProgramName(), c.read);
    // Writing "Init Program" reproduces the initial bytes, so the hash stays; every other case
    // alters the image and must change it.
    if (c.stored != "Init Program")
        EXPECT_NE(program.hash, hashBefore);
}

// Short names are padded with spaces, "Fifteen Letters" is cut to its first twelve bytes, and an
// empty name becomes twelve spaces; the last case is built with length 5 so its zero byte is part
// of the input, and the name ends there with "Ab" and padding.
INSTANTIATE_TEST_SUITE_P(Cases, ProgramNameWrite,
    testing::Values(
        NameWriteCase { "Bass", "Bass        ", "Bass        " },
        NameWriteCase { "Fifteen Letters", "Fifteen Lett", "Fifteen Lett" },
        NameWriteCase { "", "            ", "            " },
        NameWriteCase { "Exactly 12 c", "Exactly 12 c", "Exactly 12 c" },
        NameWriteCase { std::string("Ab\0cd", 5), "Ab          ", "Ab          " }));

struct NameReadCase
{
    const char* description;
    // Copied raw over offset 4, bypassing setProgramName.
    std::vector<uint8_t> nameBytes; // 12 bytes
    std::string read;
};

class ProgramNameRead : public testing::TestWithParam<NameReadCase>
{
};

// getProgramName stops at the first zero byte or byte of 0x80 or more, reading at most twelve;
// reading leaves the image unchanged.
TEST_P(ProgramNameRead, EndsAtZeroOrHighBytes)
{
    const auto& c = GetParam();
    ProgramData program;
    std::copy(c.nameBytes.begin(), c.nameBytes.end(), program.image + 4);
    EXPECT_EQ(program.getProgramName(), c.read) << c.description;
    // The image keeps the bytes that end the name.
    EXPECT_TRUE(std::equal(c.nameBytes.begin(), c.nameBytes.end(), program.image + 4));
}

// 0xFF in the first byte gives an empty name; twelve letters with no end byte read in full.
INSTANTIATE_TEST_SUITE_P(Cases, ProgramNameRead,
    testing::Values(
        NameReadCase { "0x80 after two letters", { 'A', 'B', 0x80, 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K' }, "AB" },
        NameReadCase { "0xFF first", { 0xFF, 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L' }, "" },
        NameReadCase { "zero byte", { 'S', 'y', 'n', 0, 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x' }, "Syn" },
        NameReadCase { "twelve letters", { 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l' }, "abcdefghijkl" }));

// The programmer text holds markup characters and the comment a line feed, so the round trip
// checks escaping as well as the two fields.
TEST(ProgramInformation, XmlRoundTripKeepsBothTexts)
{
    x58316_data::ProgramInformation written;
    written.programmer = "J. Doe <sound & co>";
    written.comment = "Line one\nline two";
    auto element = written.createXml();

    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->getTagName(), "solvarine_ProgramInformation");
    ASSERT_EQ(element->getNumChildElements(), 2);
    EXPECT_EQ(element->getChildElement(0)->getTagName(), "Programmer");
    EXPECT_EQ(element->getChildElement(1)->getTagName(), "Comment");

    // Through text, as files and the clipboard carry it.
    auto reparsed = juce::parseXML(element->toString());
    ASSERT_NE(reparsed, nullptr);
    x58316_data::ProgramInformation read;
    EXPECT_TRUE(read.loadFromXml(*reparsed));
    EXPECT_EQ(read.programmer, written.programmer);
    EXPECT_EQ(read.comment, written.comment);
}

TEST(ProgramInformation, EmptyTextsStillProduceTheirElements)
{
    x58316_data::ProgramInformation empty;
    auto element = empty.createXml();
    ASSERT_NE(element->getChildByName("Programmer"), nullptr);
    ASSERT_NE(element->getChildByName("Comment"), nullptr);
}

// Tag names match in any letter case; another root is refused and leaves the fields as they were,
// and a matching root with no children succeeds without clearing them.
TEST(ProgramInformation, ReadingAcceptsAnyLetterCaseAndRefusesOtherRoots)
{
    auto mixedCase = juce::parseXML("<SOLVARINE_programinformation><PROGRAMMER>P</PROGRAMMER>"
                                    "<comment>C</comment></SOLVARINE_programinformation>");
    x58316_data::ProgramInformation info;
    ASSERT_TRUE(info.loadFromXml(*mixedCase));
    EXPECT_EQ(info.programmer, "P");
    EXPECT_EQ(info.comment, "C");

    auto wrongRoot = juce::parseXML("<solvarine_TuneScaleInformation><Programmer>X</Programmer>"
                                    "</solvarine_TuneScaleInformation>");
    EXPECT_FALSE(info.loadFromXml(*wrongRoot));
    EXPECT_EQ(info.programmer, "P");

    auto noChildren = juce::parseXML("<solvarine_ProgramInformation/>");
    EXPECT_TRUE(info.loadFromXml(*noChildren));
    EXPECT_EQ(info.programmer, "P");
    EXPECT_EQ(info.comment, "C");
}

namespace
{
// Writes one 32-byte little-endian header: an 8-byte zero-padded id, the header size 32, the
// payload length, three zero shorts, an item count, a zero int and -1.
void appendHeader(juce::MemoryOutputStream& out, const char* id, uint32_t payload, uint32_t count)
{
    char name[8] = {};
    // An eight-character id fills the field with no terminator, which the fixed width allows.
    std::strncpy(name, id, 8);
    out.write(name, 8);
    out.writeShort(32);
    out.writeInt((int) payload);
    out.writeShort(0);
    out.writeShort(0);
    out.writeShort(0);
    out.writeInt((int) count);
    out.writeInt(0);
    out.writeInt(-1);
}

// A container built by hand, independent of the writer under test.
data::SerializedData handMadeContainer(const char* topId,
                                       const std::vector<std::pair<const char*, juce::MemoryBlock>>& sections)
{
    // The top payload is each section's 32-byte header plus its data; one 10-byte section gives
    // 42.
    uint32_t total = 0;
    for (auto& s : sections)
        total += 32 + (uint32_t) s.second.getSize();

    juce::MemoryOutputStream out;
    appendHeader(out, topId, total, (uint32_t) sections.size());
    for (auto& s : sections)
    {
        // A section header carries count 1 and its own data length.
        appendHeader(out, s.first, (uint32_t) s.second.getSize(), 1);
        out.write(s.second.getData(), s.second.getSize());
    }
    return data::SerializedData(out.getMemoryBlock());
}

// The size includes the terminating zero byte, matching the writer's information section, whose
// last byte is checked to be 0.
juce::MemoryBlock textBlock(const char* text)
{
    return juce::MemoryBlock(text, std::strlen(text) + 1);
}
} // namespace

// Scale set 130, a set last image byte and a non-ASCII comment check that the whole image and
// UTF-8 texts survive, and that the stored hash matches.
TEST(ProgramSerialization, RoundTripKeepsImageTextsAndHash)
{
    ProgramData original;
    original.setProgramName("Round Trip");
    original.image[ProgramData::scaleSetOffset] = 130;
    original.image[447] = 0x7f;
    original.updateHash();
    original.information.programmer = "Programmer name";
    original.information.comment = juce::String(juce::CharPointer_UTF8("\xc3\x9c" "ber comment"));

    const auto serialized = original.serialize();
    ProgramData copy;
    ASSERT_TRUE(copy.deserialize(serialized));
    EXPECT_EQ(std::memcmp(copy.image, original.image, ProgramData::imageSize), 0);
    EXPECT_EQ(copy.information.programmer, original.information.programmer);
    EXPECT_EQ(copy.information.comment, original.information.comment);
    EXPECT_EQ(copy.hash, original.hash);
}

TEST(ProgramSerialization, ContainerStartsWithTheTopHeader)
{
    ProgramData program;
    const auto serialized = program.serialize();
    // 545 is 32 top header, 32 image header, 448 image bytes, 32 information header and at least
    // one information byte.
    ASSERT_GE(serialized.getSize(), 545u);

    const auto* bytes = static_cast<const uint8_t*>(serialized.getData());
    // The top payload counts everything after its own header.
    const uint32_t payload = (uint32_t) (serialized.getSize() - 32);
    // Count 2 stands for the image and information sections.
    const uint8_t expected[32] = {
        'q', 'a', 'r', 'n', 'P', 'r', 'o', 'g', 0x20, 0x00,
        (uint8_t) payload, (uint8_t) (payload >> 8), (uint8_t) (payload >> 16), (uint8_t) (payload >> 24),
        0, 0, 0, 0, 0, 0,
        0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF
    };
    EXPECT_EQ(std::memcmp(bytes, expected, 32), 0);

    // Image section header follows, then the 448 image bytes.
    EXPECT_EQ(std::memcmp(bytes + 32, "qarnPrgD", 8), 0);
    // The image starts at 64, after two headers, so the information header starts at 64 + 448 =
    // 512.
    EXPECT_EQ(std::memcmp(bytes + 64, x58316_data::initProgramImage, 448), 0);
    EXPECT_EQ(std::memcmp(bytes + 512, "qarnPrgI", 8), 0);
    EXPECT_EQ(bytes[serialized.getSize() - 1], 0);
}

// A 10-byte image section fills bytes 10 to the end with zeros rather than keeping the previous or
// initial image.
TEST(ProgramSerialization, ShortImageSectionIsZeroFilled)
{
    const uint8_t ten[10] = { 'P', 'R', 'O', 'G', 'S', 'h', 'o', 'r', 't', '!' };
    auto container = handMadeContainer("qarnProg", { { "qarnPrgD", juce::MemoryBlock(ten, 10) } });

    ProgramData program;
    program.information.programmer = "kept";
    ASSERT_TRUE(program.deserialize(container));
    EXPECT_EQ(std::memcmp(program.image, ten, 10), 0);
    for (int i = 10; i < ProgramData::imageSize; ++i)
        ASSERT_EQ(program.image[i], 0) << i;
    // Without an information section the texts stay.
    EXPECT_EQ(program.information.programmer, "kept");
}

// ProgramDataDeserializer returns 1 for a wrong top id, 2 for data shorter than declared and 3 for
// unreadable information XML; each failure leaves the target's hash as it was, and
// ProgramData::deserialize reports false.
TEST(ProgramSerialization, FailuresReportTheirCodeAndKeepTheProgram)
{
    ProgramData untouched;
    untouched.setProgramName("Keep me");

    auto wrongKind = handMadeContainer("qarnTunS", {});
    ProgramData target = untouched;
    EXPECT_EQ(x58316_data::ProgramDataDeserializer(target).deserialize(wrongKind), 1);
    EXPECT_EQ(target.hash, untouched.hash);

    const auto whole = untouched.serialize();
    // 200 bytes end inside the 448-byte image, so the image section is shorter than its header
    // declares and the result is 2.
    const data::SerializedData cut(whole.getData(), 200);
    EXPECT_EQ(x58316_data::ProgramDataDeserializer(target).deserialize(cut), 2);
    EXPECT_EQ(target.hash, untouched.hash);

    const data::SerializedData empty;
    EXPECT_FALSE(target.deserialize(empty));
    EXPECT_EQ(target.hash, untouched.hash);

    auto notXml = handMadeContainer("qarnProg", { { "qarnPrgI", textBlock("this is not xml") } });
    EXPECT_EQ(x58316_data::ProgramDataDeserializer(target).deserialize(notXml), 3);

    // A document type declaration is refused even though the root element would match.
    auto doctype = handMadeContainer("qarnProg",
        { { "qarnPrgI", textBlock("<!DOCTYPE x [<!ENTITY a \"b\">]><solvarine_ProgramInformation/>") } });
    EXPECT_EQ(x58316_data::ProgramDataDeserializer(target).deserialize(doctype), 3);
}

// Both headers declare a payload far beyond the 64 bytes that follow, so the length check must
// report 2.
TEST(ProgramSerialization, HostilePayloadLengthIsRefusedWithoutAllocating)
{
    juce::MemoryOutputStream out;
    appendHeader(out, "qarnProg", 0xFFFFFFF0u, 1);
    appendHeader(out, "qarnPrgD", 0xFFFFFFF0u, 1);
    const data::SerializedData hostile(out.getMemoryBlock());

    ProgramData program;
    EXPECT_EQ(x58316_data::ProgramDataDeserializer(program).deserialize(hostile), 2);
}
