#include <gtest/gtest.h>

#include "data/LibraryData.h"
#include "EveryKindOfText.h"
#include "file/LibraryFileWriter.h"
#include "support/TemporaryFolder.h"

// The bytes a library is saved as, and the bytes of its clipboard container,
// compared with files written by an earlier build and kept under
// tests/file/fixtures/. Changing how the archive or the information texts
// are produced must not change one byte of either.

using x58316_data::LibraryData;
using namespace everykindoftext;

namespace
{
// The index of the first differing byte makes a failure easy to find.
void expectSameBytes(const juce::MemoryBlock& actual, const juce::File& expectedFile)
{
    juce::MemoryBlock expected;
    ASSERT_TRUE(expectedFile.loadFileAsData(expected)) << expectedFile.getFullPathName();
    ASSERT_GT(expected.getSize(), 0u);
    const auto* a = static_cast<const uint8_t*>(actual.getData());
    const auto* e = static_cast<const uint8_t*>(expected.getData());
    const auto common = std::min(actual.getSize(), expected.getSize());
    const auto firstDifference = std::mismatch(a, a + common, e).first - a;
    EXPECT_EQ((size_t) firstDifference, common) << "first difference at byte " << firstDifference;
    EXPECT_EQ(actual.getSize(), expected.getSize());
}
} // namespace

TEST(WrittenBytes, ALibraryFileIsWrittenByteForByteAsBefore)
{
    testsupport::TemporaryFolder folder;
    const auto target = folder.getFile("library.qarnlib");
    ASSERT_EQ(x58316_file::LibraryFileWriter(*libraryWithEveryKindOfText()).write(target), file::WriteError::noError);

    juce::MemoryBlock written;
    ASSERT_TRUE(target.loadFileAsData(written));
    expectSameBytes(written, fixture("every-kind-of-text.qarnlib"));
}

TEST(WrittenBytes, ALibraryContainerIsSerialisedByteForByteAsBefore)
{
    const auto serialized = libraryWithEveryKindOfText()->serialize();
    expectSameBytes(juce::MemoryBlock(serialized.getData(), serialized.getSize()),
                    fixture("every-kind-of-text.container"));
}
