#include <gtest/gtest.h>

#include "fuzz/FuzzCorpus.h"
#include "fuzz/FuzzTargets.h"
#include "support/TemporaryFolder.h"

namespace
{
class FuzzSeeds : public testing::TestWithParam<fuzztargets::Target>
{
};

std::string targetName(const testing::TestParamInfo<fuzztargets::Target>& info)
{
    return info.param.name;
}
} // namespace

// Every seed, and every input that once broke a reader, goes through its
// target's reader again; under the sanitizer build this also catches any
// read out of bounds, leak or undefined behaviour on them.
TEST_P(FuzzSeeds, KeepEveryPropertyOfTheirReader)
{
    testsupport::TemporaryFolder scratch;
    fuzztargets::setScratchFolder(scratch.getFolder());

    const auto folder = fuzzcorpus::folderOf(GetParam().name);
    const auto files = folder.findChildFiles(juce::File::findFiles, false);
    ASSERT_FALSE(files.isEmpty()) << folder.getFullPathName();
    int generated = 0;
    for (const auto& file : files)
    {
        generated += file.getFileName().startsWith("seed-") ? 1 : 0;
        juce::MemoryBlock bytes;
        ASSERT_TRUE(file.loadFileAsData(bytes)) << file.getFullPathName();
        EXPECT_TRUE(GetParam().entryPoint(static_cast<const uint8_t*>(bytes.getData()), bytes.getSize()))
            << file.getFileName();
    }
    EXPECT_GT(generated, 0) << "no generated seed in " << folder.getFullPathName();
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzSeeds, testing::ValuesIn(fuzztargets::allTargets()), targetName);
