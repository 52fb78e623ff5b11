/*
 * Checks that new scale and octave tunings start equal-tempered, with 3 bytes per key (key number,
 * then two zero bytes), and carry a known MD5 of those bytes. It then checks that the hash follows
 * the notes but not the texts, and that copy construction and assignment carry notes, texts and
 * hash. The information objects are tested as XML: the root tag and child names they write, a
 * round trip through text, and which root tags each kind accepts. Root matching ignores case and
 * allows a fixed set of prefixes. A refused element leaves the texts as they were, and an accepted
 * element without children also keeps them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/TuneOctData.h"
#include "data/TuneScaleData.h"

using x58316_data::TuneOctData;
using x58316_data::TuneScaleData;

namespace
{
// MD5 of the equal-tempered note bytes, computed outside this code base
// (Python's hashlib over the bytes k, 0, 0 for k = 0 to 127, and for
// k = 0 to 11).
constexpr const char* defaultScaleMd5 = "69fd76b1343d173d1c5baeccc8c5e50d";
// Both digests are compared against hash, which holds 32 hex characters as checked below.
constexpr const char* defaultOctaveMd5 = "2f3333527d6f302605fb8e45868a84b2";

// Builds the expected bytes key by key. For 12 notes this gives 36 bytes: 0,0,0, 1,0,0, up to
// 11,0,0.
std::vector<uint8_t> equalTemperedBytes(int numNotes)
{
    std::vector<uint8_t> bytes;
    for (int k = 0; k < numNotes; ++k)
        bytes.insert(bytes.end(), { (uint8_t) k, 0, 0 });
    return bytes;
}
} // namespace

TEST(TuningData, NewTuningsAreEqualTemperedWithTheirKnownHashes)
{
    const auto scaleBytes = equalTemperedBytes(128);
    const auto octaveBytes = equalTemperedBytes(12);

    TuneScaleData scale;
    // Pinning the array sizes to 384 and 36 proves the entries are exactly 3 bytes with no
    // padding, which the memcmp calls depend on.
    ASSERT_EQ(sizeof(scale.notes), 384u);
    EXPECT_EQ(std::memcmp(scale.notes, scaleBytes.data(), 384), 0);
    EXPECT_EQ(std::memcmp(x58316_data::defaultTuneScaleNotes, scaleBytes.data(), 384), 0);
    EXPECT_EQ(scale.hash, defaultScaleMd5);
    EXPECT_TRUE(scale.information.programmer.isEmpty());
    EXPECT_TRUE(scale.information.comment.isEmpty());

    TuneOctData octave;
    ASSERT_EQ(sizeof(octave.notes), 36u);
    EXPECT_EQ(std::memcmp(octave.notes, octaveBytes.data(), 36), 0);
    EXPECT_EQ(std::memcmp(x58316_data::defaultTuneOctNotes, octaveBytes.data(), 36), 0);
    EXPECT_EQ(octave.hash, defaultOctaveMd5);

    // Entries are plain bytes: key 60 is at byte 180.
    EXPECT_EQ(scale.getNoteBytes()[180], 60);
    // The same byte read through the struct shows note is the entry's first field.
    EXPECT_EQ(scale.notes[60].note, 60);
}

TEST(TuningData, HashFollowsTheNotesButNotTheTexts)
{
    TuneScaleData scale;
    TuneOctData octave;
    scale.information.programmer = octave.information.programmer = "Same";
    scale.information.comment = octave.information.comment = "Texts";
    // Refreshing the hashes after setting only the texts must leave the default digests, so the
    // texts are not hashed.
    scale.updateHash();
    octave.updateHash();
    EXPECT_EQ(scale.hash, defaultScaleMd5);
    EXPECT_EQ(octave.hash, defaultOctaveMd5);

    scale.notes[127] = { 127, 127, 127 };
    scale.updateHash();
    EXPECT_NE(scale.hash, defaultScaleMd5);
    EXPECT_EQ(scale.hash.length(), 32);

    // -12 semitones on C, stored as a 7-bit two's-complement byte.
    octave.notes[0] = { 0x74, 0, 0 };
    octave.updateHash();
    EXPECT_NE(octave.hash, defaultOctaveMd5);
    // The changed octave and the changed scale hash byte runs of different lengths, so their
    // digests are expected to differ.
    EXPECT_NE(octave.hash, scale.hash);
}

TEST(TuningData, CopiesCarryNotesTextsAndHash)
{
    TuneScaleData scale;
    scale.notes[3] = { 4, 5, 6 };
    scale.information.programmer = "P";
    scale.information.comment = "C";
    scale.updateHash();

    TuneScaleData copied(scale);
    TuneScaleData assigned;
    assigned = scale;
    // One loop body checks both the copy constructor and copy assignment.
    for (const auto* copy : { &copied, &assigned })
    {
        EXPECT_EQ(std::memcmp(copy->notes, scale.notes, 384), 0);
        EXPECT_EQ(copy->information.programmer, "P");
        EXPECT_EQ(copy->information.comment, "C");
        EXPECT_EQ(copy->hash, scale.hash);
    }

    TuneOctData octave;
    octave.notes[11] = { 10, 1, 2 };
    octave.information.comment = "octave";
    octave.updateHash();
    TuneOctData octaveCopy;
    octaveCopy = octave;
    EXPECT_EQ(std::memcmp(octaveCopy.notes, octave.notes, 36), 0);
    EXPECT_EQ(octaveCopy.information.comment, "octave");
    EXPECT_EQ(octaveCopy.hash, octave.hash);
}

TEST(TuningInformation, XmlIsWrittenWithOurRootAndReadBack)
{
    x58316_data::TuneScaleInformation scaleInfo;
    scaleInfo.programmer = "Scale <maker> & co";
    scaleInfo.comment = "First line\nsecond line";
    auto scaleXml = scaleInfo.createXml();
    EXPECT_EQ(scaleXml->getTagName(), "solvarine_TuneScaleInformation");
    ASSERT_EQ(scaleXml->getNumChildElements(), 2);
    EXPECT_EQ(scaleXml->getChildElement(0)->getTagName(), "Programmer");
    EXPECT_EQ(scaleXml->getChildElement(1)->getTagName(), "Comment");

    x58316_data::TuneOctInformation octInfo;
    auto octXml = octInfo.createXml();
    EXPECT_EQ(octXml->getTagName(), "solvarine_TuneOctInformation");
    ASSERT_NE(octXml->getChildByName("Programmer"), nullptr);
    ASSERT_NE(octXml->getChildByName("Comment"), nullptr);

    // Reparsing the printed XML shows that the angle brackets, the ampersand and the newline in
    // the texts come back unchanged.
    auto reparsed = juce::parseXML(scaleXml->toString());
    x58316_data::TuneScaleInformation read;
    ASSERT_TRUE(read.loadFromXml(*reparsed));
    EXPECT_EQ(read.programmer, scaleInfo.programmer);
    EXPECT_EQ(read.comment, scaleInfo.comment);
}

// One root tag, with whether the scale and the octave information each accept it.
struct InformationRootCase
{
    const char* root;
    bool scaleAccepts;
    bool octaveAccepts;
};

class TuningInformationRoots : public testing::TestWithParam<InformationRootCase>
{
};

TEST_P(TuningInformationRoots, AcceptOnlyTuningRootsOfTheirKind)
{
    const auto& c = GetParam();
    // The children are spelled "programmer" and "COMMENT", so an accepted root that still yields
    // "New P" and "New C" also shows child names are matched without regard to case.
    const auto text = juce::String("<") + c.root + "><programmer>New P</programmer><COMMENT>New C</COMMENT></"
                      + c.root + ">";
    auto element = juce::parseXML(text);
    ASSERT_NE(element, nullptr);

    x58316_data::TuneScaleInformation scale;
    scale.programmer = "Old P";
    scale.comment = "Old C";
    EXPECT_EQ(scale.loadFromXml(*element), c.scaleAccepts) << c.root;
    // On refusal the old texts must survive, so a rejected element never partly loads.
    EXPECT_EQ(scale.programmer, c.scaleAccepts ? "New P" : "Old P");
    EXPECT_EQ(scale.comment, c.scaleAccepts ? "New C" : "Old C");

    x58316_data::TuneOctInformation octave;
    octave.programmer = "Old P";
    octave.comment = "Old C";
    EXPECT_EQ(octave.loadFromXml(*element), c.octaveAccepts) << c.root;
    EXPECT_EQ(octave.programmer, c.octaveAccepts ? "New P" : "Old P");
    EXPECT_EQ(octave.comment, c.octaveAccepts ? "New C" : "Old C");
}

// Four prefixes are accepted for each kind, and mixed-case spellings are accepted too. The other
// kind's root, a program root, an unknown prefix and a bare root with no prefix are refused.
INSTANTIATE_TEST_SUITE_P(Cases, TuningInformationRoots,
    testing::Values(InformationRootCase { "solvarine_TuneScaleInformation", true, false },
                    InformationRootCase { "brenvault_TuneScaleInformation", true, false },
                    InformationRootCase { "carvelune_TuneScaleInformation", true, false },
                    InformationRootCase { "dusktarn_TuneScaleInformation", true, false },
                    InformationRootCase { "DUSKTARN_tunescaleinformation", true, false },
                    InformationRootCase { "solvarine_TuneOctInformation", false, true },
                    InformationRootCase { "brenvault_TuneOctInformation", false, true },
                    InformationRootCase { "carvelune_TuneOctInformation", false, true },
                    InformationRootCase { "dusktarn_TuneOctInformation", false, true },
                    InformationRootCase { "Solvarine_TUNEOCTINFORMATION", false, true },
                    InformationRootCase { "solvarine_ProgramInformation", false, false },
                    InformationRootCase { "otherbrand_TuneScaleInformation", false, false },
                    InformationRootCase { "TuneOctInformation", false, false }));

TEST(TuningInformation, RightRootWithoutChildrenKeepsTheTexts)
{
    // A right root with no Programmer or Comment child is still accepted, and the texts already
    // held stay as they were.
    auto element = juce::parseXML("<carvelune_TuneOctInformation/>");
    x58316_data::TuneOctInformation octave;
    octave.programmer = "kept";
    EXPECT_TRUE(octave.loadFromXml(*element));
    EXPECT_EQ(octave.programmer, "kept");
}
