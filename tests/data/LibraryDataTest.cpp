/*
 * Tests the in-memory library and preset containers: their defaults, their answers to out-of-range
 * indices, and what copying, assignment and initialize keep. Library and preset accessors answer a
 * bad index with a spare entry and print a numbered diagnostic; PresetLibrary hands back its spare
 * silently. The tests therefore capture standard output with printedBy and wrap each deliberate
 * bad access in it. Default contents are checked through each entry's hash against MD5 values
 * fixed in this file, and fillDistinctly gives every entry contents and texts of its own so a copy
 * can be told apart from its source. The last test covers the DataCenter singleton, which owns one
 * library and one preset library.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "data/DataCenter.h"
#include "data/LibraryData.h"
#include "data/PresetData.h"
#include "data/PresetLibrary.h"

using x58316_data::LibraryData;
using x58316_data::PresetData;
using x58316_data::PresetLibrary;
using x58316_data::ProgramData;
using x58316_data::TuneOctData;
using x58316_data::TuneScaleData;

namespace
{
// MD5 values computed outside this code base (Python's hashlib).
constexpr const char* initialImageMd5 = "7863e5bf4a351456155b549c24eca178";
constexpr const char* defaultScaleMd5 = "69fd76b1343d173d1c5baeccc8c5e50d";
constexpr const char* defaultOctaveMd5 = "2f3333527d6f302605fb8e45868a84b2";

// Runs the code and returns what it printed to standard output.
std::string printedBy(const std::function<void()>& code)
{
    // Flushes before capturing so earlier buffered output stays out, and again after running so
    // everything the code printed is in.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    code();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

void expectLibraryIsInitial(const LibraryData& library)
{
    // ASSERT returns from this helper at the first entry that differs, reporting its index; the
    // calling test carries on.
    for (int i = 0; i < LibraryData::numPrograms; ++i)
        ASSERT_EQ(library.getProgramData(i).hash, initialImageMd5) << "program " << i;
    for (int i = 0; i < LibraryData::numTuneScales; ++i)
        ASSERT_EQ(library.getTuneScaleData(i).hash, defaultScaleMd5) << "scale " << i;
    for (int i = 0; i < LibraryData::numTuneOcts; ++i)
        ASSERT_EQ(library.getTuneOctData(i).hash, defaultOctaveMd5) << "octave " << i;
}

// A library whose every entry differs from the defaults in notes, image and
// texts, each one in its own way.
void fillDistinctly(LibraryData& library, const juce::String& tag)
{
    for (int i = 0; i < LibraryData::numPrograms; ++i)
    {
        auto& program = library.getProgramData(i);
        // Names carry tag and index, so each program image differs from the initial one and from
        // its neighbours.
        program.setProgramName((tag + " " + juce::String(i)).toStdString());
        program.information.programmer = tag + " programmer " + juce::String(i);
        program.information.comment = tag + " comment " + juce::String(i);
    }
    for (int i = 0; i < LibraryData::numTuneScales; ++i)
    {
        auto& scale = library.getTuneScaleData(i);
        // Scale i changes only note i, whose third field holds the tag length, so entries differ
        // among themselves and between tags of different lengths; updateHash keeps the hash
        // matching.
        scale.notes[i] = { 100, (uint8_t) i, (uint8_t) tag.length() };
        scale.information.programmer = tag + " scale programmer " + juce::String(i);
        scale.information.comment = tag + " scale comment " + juce::String(i);
        scale.updateHash();
    }
    for (int i = 0; i < LibraryData::numTuneOcts; ++i)
    {
        auto& octave = library.getTuneOctData(i);
        // Same scheme for octaves, with 0x74 in the first field.
        octave.notes[i] = { 0x74, (uint8_t) i, (uint8_t) tag.length() };
        octave.information.programmer = tag + " octave programmer " + juce::String(i);
        octave.information.comment = tag + " octave comment " + juce::String(i);
        octave.updateHash();
    }
}
} // namespace

TEST(LibraryData, NewLibraryHoldsInitialProgramsAndEqualTemperedTunings)
{
    LibraryData library;
    EXPECT_EQ(library.getProgramData(0).getProgramName(), "Init Program");
    // The sixth user scale holds the default notes, where note 69 keeps the value 69.
    EXPECT_EQ(library.getTuneScaleData(5).notes[69].note, 69);
    EXPECT_EQ(std::memcmp(library.getTuneScaleData(5).notes, x58316_data::defaultTuneScaleNotes, 384), 0);
    expectLibraryIsInitial(library);
}

// One bad access: which accessor, the index, and the diagnostic it must print.
struct BadIndexCase
{
    const char* accessor;
    int index;
    const char* diagnostic;
};

class BadIndices : public testing::TestWithParam<BadIndexCase>
{
};

// A write through a bad index lands in the spare: it prints the diagnostic,
// a later read through a bad index sees it, and no real entry changes.
TEST_P(BadIndices, ReachTheSpareWithADiagnostic)
{
    const auto& c = GetParam();
    const std::string accessor = c.accessor;
    LibraryData library;
    PresetData preset;

    // Each branch reaches the bad index twice, once to write and once to read, so the output must
    // hold the diagnostic twice.
    const auto output = printedBy([&] {
        if (accessor == "program")
        {
            library.getProgramData(c.index).setProgramName("Spare");
            // Names come back padded to twelve characters: Spare followed by seven spaces.
            EXPECT_EQ(library.getProgramData(c.index).getProgramName(), "Spare       ");
        }
        else if (accessor == "scale")
        {
            auto& scale = library.getTuneScaleData(c.index);
            scale.notes[0] = { 1, 2, 3 };
            scale.updateHash();
            // The read through the bad index sees the write, so both accesses reach the same
            // spare.
            EXPECT_EQ(library.getTuneScaleData(c.index).notes[0].centL, 3);
        }
        else if (accessor == "octave")
        {
            auto& octave = library.getTuneOctData(c.index);
            octave.notes[0] = { 1, 2, 3 };
            octave.updateHash();
            EXPECT_EQ(library.getTuneOctData(c.index).notes[0].centL, 3);
        }
        else
        {
            preset.getProgramData(c.index).setProgramName("Spare");
            EXPECT_EQ(preset.getProgramData(c.index).getProgramName(), "Spare       ");
        }
    });

    EXPECT_EQ(output, std::string(c.diagnostic) + c.diagnostic);
    // The spare write must leave every real library and preset entry at its default.
    expectLibraryIsInitial(library);
    for (int i = 0; i < PresetData::numPrograms; ++i)
        ASSERT_EQ(preset.getProgramData(i).hash, initialImageMd5) << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadIndices,
    testing::Values(BadIndexCase { "program", 100, "Program Number Error: 100\n" },
                    BadIndexCase { "program", -1, "Program Number Error: -1\n" },
                    BadIndexCase { "program", INT_MIN, "Program Number Error: -2147483648\n" },
                    BadIndexCase { "scale", 6, "Tune Scale Number Error: 6\n" },
                    BadIndexCase { "scale", -1, "Tune Scale Number Error: -1\n" },
                    BadIndexCase { "octave", 6, "Tune Oct Number Error: 6\n" },
                    BadIndexCase { "octave", -3, "Tune Oct Number Error: -3\n" },
                    BadIndexCase { "preset", 100, "Preset Program Number Error: 100\n" },
                    BadIndexCase { "preset", -1, "Preset Program Number Error: -1\n" }));

TEST(LibraryData, ValidIndicesPrintNothing)
{
    LibraryData library;
    PresetData preset;
    const auto output = printedBy([&] {
        library.getProgramData(0);
        // Programs 0 to 99 and tunings 0 to 5 are accepted; 100 and 6 are the first bad values
        // used in BadIndices.
        library.getProgramData(99);
        library.getTuneScaleData(0);
        library.getTuneScaleData(5);
        library.getTuneOctData(0);
        library.getTuneOctData(5);
        preset.getProgramData(99);
    });
    EXPECT_EQ(output, "");
}

TEST(LibraryData, AssignmentCopiesEveryEntryWithItsTextsButKeepsTheSpares)
{
    LibraryData source;
    fillDistinctly(source, "B");
    LibraryData target;
    fillDistinctly(target, "Target");

    // Mark the target's spares, to see that assignment leaves them.
    printedBy([&] {
        target.getProgramData(100).setProgramName("Target spare");
        target.getTuneScaleData(6).information.comment = "target spare scale";
        target.getTuneOctData(6).information.comment = "target spare octave";
    });

    // Assignment from a library filled with a different tag, so every copied entry can be told
    // apart from the target's own.
    target = source;

    for (int i = 0; i < LibraryData::numPrograms; ++i)
    {
        const auto& a = target.getProgramData(i);
        const auto& b = source.getProgramData(i);
        ASSERT_EQ(std::memcmp(a.image, b.image, ProgramData::imageSize), 0) << i;
        ASSERT_EQ(a.hash, b.hash) << i;
        ASSERT_EQ(a.information.programmer, b.information.programmer) << i;
        ASSERT_EQ(a.information.comment, b.information.comment) << i;
    }
    for (int i = 0; i < LibraryData::numTuneScales; ++i)
    {
        const auto& a = target.getTuneScaleData(i);
        const auto& b = source.getTuneScaleData(i);
        EXPECT_EQ(std::memcmp(a.notes, b.notes, TuneScaleData::notesSize), 0) << i;
        EXPECT_EQ(a.hash, b.hash) << i;
        EXPECT_EQ(a.information.programmer, b.information.programmer) << i;
        EXPECT_EQ(a.information.comment, b.information.comment) << i;
    }
    for (int i = 0; i < LibraryData::numTuneOcts; ++i)
    {
        const auto& a = target.getTuneOctData(i);
        const auto& b = source.getTuneOctData(i);
        EXPECT_EQ(std::memcmp(a.notes, b.notes, TuneOctData::notesSize), 0) << i;
        EXPECT_EQ(a.hash, b.hash) << i;
        EXPECT_EQ(a.information.programmer, b.information.programmer) << i;
        EXPECT_EQ(a.information.comment, b.information.comment) << i;
    }

    // The target's spares are as before; Target spare is exactly twelve characters, so it shows no
    // padding.
    printedBy([&] {
        EXPECT_EQ(target.getProgramData(100).getProgramName(), "Target spare");
        EXPECT_EQ(target.getTuneScaleData(6).information.comment, "target spare scale");
        EXPECT_EQ(target.getTuneOctData(6).information.comment, "target spare octave");
    });
}

TEST(LibraryData, CopyConstructionTakesTheSparesToo)
{
    LibraryData source;
    fillDistinctly(source, "S");
    printedBy([&] { source.getProgramData(-1).setProgramName("Spare"); });

    // Unlike assignment, copy construction takes the spare too, as the read at -1 shows.
    const LibraryData copy(source);
    EXPECT_EQ(copy.getProgramData(42).hash, source.getProgramData(42).hash);
    EXPECT_EQ(copy.getTuneOctData(3).information.comment, "S octave comment 3");
    printedBy([&] { EXPECT_EQ(copy.getProgramData(-1).getProgramName(), "Spare       "); });
}

TEST(LibraryData, InitializeResetsContentsButKeepsTextsAndSpares)
{
    LibraryData library;
    fillDistinctly(library, "Edited");
    library.getProgramData(5).information.comment = "Keep this comment";
    printedBy([&] { library.getProgramData(100).setProgramName("Spare"); });

    // initialize brings every hash back to the defaults, program 0's name included, but keeps the
    // texts and the spare.
    library.initialize();

    expectLibraryIsInitial(library);
    EXPECT_EQ(library.getProgramData(0).getProgramName(), "Init Program");
    EXPECT_EQ(library.getProgramData(5).information.comment, "Keep this comment");
    EXPECT_EQ(library.getTuneScaleData(2).information.programmer, "Edited scale programmer 2");
    EXPECT_EQ(library.getTuneOctData(4).information.comment, "Edited octave comment 4");
    printedBy([&] { EXPECT_EQ(library.getProgramData(100).getProgramName(), "Spare       "); });
}

TEST(PresetData, NewPresetHasInitialProgramsAndTheReaderDefaults)
{
    PresetData preset;
    EXPECT_EQ(preset.getProgramData(0).getProgramName(), "Init Program");
    EXPECT_EQ(preset.getProgramData(99).hash, initialImageMd5);

    const auto& info = preset.information;
    for (const auto* text : { &info.dataID, &info.name, &info.author, &info.copyright, &info.date, &info.prefix })
        EXPECT_TRUE(text->isEmpty());
    EXPECT_EQ(info.version, 0);
    // A new preset reports 100 programs and version 0, with all texts empty.
    EXPECT_EQ(info.numOfProg, 100);
}

TEST(PresetData, CopiesTakeProgramsAndInformationButNotTheSpare)
{
    PresetData source;
    source.getProgramData(7).setProgramName("Seventh");
    source.getProgramData(7).information.comment = "c7";
    source.information.dataID = "id-1";
    source.information.name = "Name";
    source.information.author = "Author";
    source.information.copyright = "(c)";
    source.information.date = "2024";
    source.information.prefix = "PF";
    source.information.version = 3;
    source.information.numOfProg = 64;
    printedBy([&] { source.getProgramData(100).setProgramName("Source spare"); });

    const PresetData copied(source);
    PresetData assigned;
    printedBy([&] { assigned.getProgramData(100).setProgramName("Own spare"); });
    // assigned received its own spare first, to see what assignment keeps.
    assigned = source;

    for (const PresetData* copy : std::initializer_list<const PresetData*> { &copied, &assigned })
    {
        EXPECT_EQ(copy->getProgramData(7).getProgramName(), "Seventh     ");
        EXPECT_EQ(copy->getProgramData(7).information.comment, "c7");
        EXPECT_EQ(copy->getProgramData(7).hash, source.getProgramData(7).hash);
        EXPECT_EQ(copy->information.dataID, "id-1");
        EXPECT_EQ(copy->information.name, "Name");
        EXPECT_EQ(copy->information.author, "Author");
        EXPECT_EQ(copy->information.copyright, "(c)");
        EXPECT_EQ(copy->information.date, "2024");
        EXPECT_EQ(copy->information.prefix, "PF");
        EXPECT_EQ(copy->information.version, 3);
        EXPECT_EQ(copy->information.numOfProg, 64);
    }
    printedBy([&] {
        // Copy construction starts with a fresh initial spare, while assignment keeps the
        // target's: Own spare is nine characters, padded with three spaces.
        EXPECT_EQ(copied.getProgramData(100).getProgramName(), "Init Program");
        EXPECT_EQ(assigned.getProgramData(100).getProgramName(), "Own spare   ");
    });
}

TEST(PresetLibrary, OutOfRangeIndicesSilentlyGiveTheSparePreset)
{
    PresetLibrary presets;
    // With no presets, every index answers with the same spare preset and nothing is printed.
    const auto output = printedBy([&] {
        auto& spare = presets.getPresetData(0);
        EXPECT_EQ(spare.getProgramData(0).getProgramName(), "Init Program");
        EXPECT_EQ(spare.getProgramData(99).hash, initialImageMd5);
        EXPECT_EQ(&presets.getPresetData(-1), &spare);
    });
    EXPECT_EQ(output, "");

    PresetData first;
    first.information.name = "First";
    PresetData second;
    second.information.name = "Second";
    presets.presets.push_back(first);
    presets.presets.push_back(second);

    EXPECT_EQ(presets.getPresetData(0).information.name, "First");
    EXPECT_EQ(presets.getPresetData(1).information.name, "Second");
    // Indices past the end, negative ones and INT_MIN all still get the spare, whose name is
    // empty.
    EXPECT_TRUE(presets.getPresetData(2).information.name.isEmpty());
    EXPECT_TRUE(presets.getPresetData(-1).information.name.isEmpty());
    EXPECT_TRUE(presets.getPresetData(INT_MIN).information.name.isEmpty());
}

TEST(DataCenter, OwnsADefaultLibraryAndAnEmptyPresetLibrary)
{
    // Starts from a fresh singleton by deleting any instance earlier tests created.
    if (x58316_data::DataCenter::hasInstance())
        delete x58316_data::DataCenter::getInstance();

    auto* center = x58316_data::DataCenter::getInstance();
    expectLibraryIsInitial(center->getLibraryData());
    EXPECT_TRUE(center->getPresetLibrary().presets.empty());

    center->getLibraryData().getProgramData(3).setProgramName("Changed");
    center->getPresetLibrary().presets.emplace_back();
    // getInstance keeps answering the same object, which holds the changes made through it.
    EXPECT_EQ(x58316_data::DataCenter::getInstance(), center);
    EXPECT_EQ(x58316_data::DataCenter::getInstance()->getLibraryData().getProgramData(3).getProgramName(),
              "Changed     ");
    EXPECT_EQ(x58316_data::DataCenter::getInstance()->getPresetLibrary().presets.size(), 1u);

    // Deleting the instance clears it, and the next getInstance builds a fresh default library.
    delete center;
    EXPECT_FALSE(x58316_data::DataCenter::hasInstance());
    expectLibraryIsInitial(x58316_data::DataCenter::getInstance()->getLibraryData());
    // Deletes the instance this test created, so the next getInstance starts from a new one.
    delete x58316_data::DataCenter::getInstance();
}
