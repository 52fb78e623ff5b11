#include <gtest/gtest.h>

#include <cstring>

#include "data/DeserializeResult.h"
#include "data/LibraryData.h"
#include "data/LibraryDataSerializer.h"
#include "data/ProgramData.h"
#include "data/ProgramDataSerializer.h"
#include "data/SerializedData.h"
#include "data/TuneScaleData.h"
#include "data/TuneScaleDataSerializer.h"
#include "file/LibraryFileReader.h"
#include "file/ProgramFileReader.h"
#include "fuzz/FuzzCorpus.h"

using file::ReadError;

namespace
{
struct HostileFile
{
    const char* name; // in the archive readers' seeds
    ReadError expected;
};

class HostileProgramFiles : public testing::TestWithParam<HostileFile>
{
};

bool sameProgram(const x58316_data::ProgramData& a, const x58316_data::ProgramData& b)
{
    return std::memcmp(a.image, b.image, sizeof(a.image)) == 0 && a.information.programmer == b.information.programmer
           && a.information.comment == b.information.comment && a.hash == b.hash;
}
} // namespace

// Files that once overran a buffer, hung, overflowed the stack, took
// quadratic time or hundreds of MB: each gives its read error, and neither
// the program it was read into nor a library changes.
TEST_P(HostileProgramFiles, GiveTheirReadErrorAndChangeNothing)
{
    const auto file = fuzzcorpus::file("libfile", GetParam().name);
    ASSERT_TRUE(file.existsAsFile()) << file.getFullPathName();

    x58316_data::ProgramData program;
    program.setProgramName("Untouched");
    program.information.comment = "kept";
    program.updateHash();
    const auto before = program;
    EXPECT_EQ(x58316_file::ProgramFileReader(program).read(file), GetParam().expected);
    EXPECT_TRUE(sameProgram(program, before));

    auto library = std::make_unique<x58316_data::LibraryData>();
    library->getProgramData(3).setProgramName("Mine");
    const auto libraryBefore = x58316_data::LibraryDataSerializer(*library).serialize().getBlock();
    EXPECT_EQ(x58316_file::LibraryFileReader(*library).read(file), GetParam().expected);
    EXPECT_EQ(x58316_data::LibraryDataSerializer(*library).serialize().getBlock(), libraryBefore);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileProgramFiles, testing::Values(
    HostileFile { "xml-utf8-overread.qarnprog", ReadError::failedToReadProgramInformation },
    HostileFile { "xml-hex-reference-overread.qarnprog", ReadError::failedToReadProgramInformation },
    HostileFile { "xml-pi-hang.qarnprog", ReadError::failedToReadProgramInformation },
    HostileFile { "F1-utf8-overread.fuzz_libfile.min.qarnprog", ReadError::failedToParseXmlDocument },
    HostileFile { "xml-deep-nesting.qarnprog", ReadError::failedToParseXmlDocument },
    HostileFile { "xml-quadratic-close-tags.qarnprog", ReadError::failedToParseXmlDocument },
    HostileFile { "manifest-item-amplification.qarnprog", ReadError::invalidXmlDocument }));

TEST(HostileProgramFiles, TheGeneratedSeedReadsAsAProgram)
{
    // The control for the table above: a well-formed program file of the
    // same make is read.
    x58316_data::ProgramData program;
    ASSERT_EQ(x58316_file::ProgramFileReader(program).read(fuzzcorpus::file("libfile", "seed-program.qarnprog")),
              ReadError::noError);
    EXPECT_EQ(program.image[100], (100 * 7) & 0x7F); // as the seed generator fills it
    EXPECT_EQ(program.information.programmer, "maker 0");
}

TEST(HostileClipboardContainers, MalformedUtf8InTheInformationIsABadInformation)
{
    // The clipboard deserialises into a temporary: with this code nothing of
    // the library is replaced.
    const auto load = [](const char* name) {
        juce::MemoryBlock bytes;
        EXPECT_TRUE(fuzzcorpus::file("serial", name).loadFileAsData(bytes)) << name;
        return data::SerializedData(bytes);
    };
    x58316_data::ProgramData program;
    EXPECT_EQ(x58316_data::ProgramDataDeserializer(program).deserialize(load("xml-utf8-overread.program-container")),
              x58316_data::DeserializeResult::badInformation);
    x58316_data::TuneScaleData scale;
    EXPECT_EQ(x58316_data::TuneScaleDataDeserializer(scale).deserialize(load("F1-utf8-overread.fuzz_serial.min.bin")),
              x58316_data::DeserializeResult::badInformation);
}
