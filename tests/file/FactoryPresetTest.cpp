/*
 * Checks the factory preset file: it reads without error, holds its information and 100 programs
 * with distinct names, differs from the initial program only within the first 43 image bytes, and
 * is reproduced byte for byte by the generator tool.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "data/PresetData.h"
#include "file/PresetFileManager.h"
#include "file/PresetFileReader.h"
#include "support/ExternalTools.h"
#include "support/HandBuiltZip.h"
#include "support/TemporaryFolder.h"

using x58316_data::PresetData;
using x58316_data::ProgramData;

TEST(FactoryPreset, HoldsOneHundredDistinctProgramsAndItsInformation)
{
    const auto file = x58316_file::PresetFileManager::findFactoryPresetFile();
    ASSERT_TRUE(file.existsAsFile());

    auto preset = std::make_unique<PresetData>();
    ASSERT_EQ(x58316_file::PresetFileReader(*preset).read(file), file::ReadError::noError);

    const auto& information = preset->information;
    EXPECT_TRUE(information.dataID.isNotEmpty());
    EXPECT_TRUE(information.name.isNotEmpty());
    EXPECT_EQ(information.numOfProg, 100);
    // The question marks are escaped so they are not read as trigraphs; each matches any one
    // character, giving four, two and two characters split by slashes.
    EXPECT_TRUE(juce::String(information.date).matchesWildcard("\?\?\?\?/\?\?/\?\?", false)) << information.date;

    const ProgramData initial;
    std::set<std::string> names;
    std::set<int> scaleSets;
    for (int i = 0; i < PresetData::numPrograms; ++i)
    {
        const auto& program = preset->getProgramData(i);
        names.insert(program.getProgramName());
        scaleSets.insert(program.image[ProgramData::scaleSetOffset]);
        EXPECT_EQ(std::memcmp(program.image, "PROG", 4), 0) << i;
        // Beyond the name, scale set, waves and slider the initial program.
        EXPECT_EQ(std::memcmp(program.image + 43, initial.image + 43, ProgramData::imageSize - 43), 0) << i;
        EXPECT_NE(program.hash, initial.hash) << i;
        EXPECT_TRUE(program.information.comment.isNotEmpty()) << i;
    }
    EXPECT_EQ(names.size(), 100u);
    // The presets must spread over more than 20 scale-set values rather than repeat a few.
    EXPECT_GT(scaleSets.size(), 20u);
}

TEST(FactoryPreset, TheGeneratorWritesTheSameBytesEveryTime)
{
    testsupport::TemporaryFolder folder;
    const auto output = folder.getFile("again.qarnpreset");
    // Runs the generator to write a fresh copy into a temporary folder; its output is printed when
    // it exits with a nonzero code.
    const auto generator = testsupport::runTool({ SZO_FACTORY_PRESET_GENERATOR, output.getFullPathName() }, 60000);
    ASSERT_TRUE(generator.started);
    ASSERT_EQ(generator.exitCode, 0) << generator.output;

    EXPECT_EQ(testsupport::readBytes(output),
              testsupport::readBytes(x58316_file::PresetFileManager::findFactoryPresetFile()));
}
