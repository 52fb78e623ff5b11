/*
 * Tests how a tuning template is written into the selected user scale or user octave. The fixture
 * counts data-change notices through the broadcaster singleton, removing its counter and deleting
 * the instance after each test. The tests check how template semitones are folded, the bytes
 * written per key, and that each application is one undo step. They also check that an id outside
 * the list prints a message and leaves the library and undo history untouched.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "data/DataChangeBroadcaster.h"
#include "data/TuningTemplates.h"
#include "support/LibraryEditFixture.h"
#include "ui/tuningeditor/TuningTemplateApplication.h"

using testsupport::firstDifference;
using testsupport::printedBy;
using x58316_data::LibraryData;

namespace
{
struct DataChangeCounter : data::DataChangeObserver
{
    int calls = 0;
    void dataChanged() override { ++calls; }
};

class TuningTemplateApplication : public testsupport::LibraryEditFixture
{
protected:
    void SetUp() override
    {
        LibraryEditFixture::SetUp();
        data::DataChangeBroadcaster::getInstance()->addListener(&dataChanges);
    }

    void TearDown() override
    {
        data::DataChangeBroadcaster::getInstance()->removeListener(&dataChanges);
        delete data::DataChangeBroadcaster::getInstance();
        LibraryEditFixture::TearDown();
    }

    // Undoes until nothing is left or an undo fails, returning how many steps were taken;
    // afterwards the undo history is empty.
    int undoSteps()
    {
        int steps = 0;
        while (undoManager().canUndo() && undoManager().undo())
            ++steps;
        return steps;
    }

    DataChangeCounter dataChanges;
};
} // namespace

TEST(TuningTemplateFolding, SemitonesAreFoldedIntoMinusTwelveToTwentyThree)
{
    // Each case folds the note less 60 by twelves into -12..23: 96 gives 36, then 24, then 12; 0
    // gives -60, which climbs to -12; 127 gives 67, which drops to 19.
    const std::pair<int, int> cases[] = { { 48, -12 }, { 96, 12 }, { 40, -8 }, { 60, 0 }, { 83, 23 },
                                          { 84, 12 },  { 47, -1 }, { 35, -1 }, { 0, -12 }, { 127, 19 } };
    for (const auto& [semitone, offset] : cases)
        EXPECT_EQ(x58316_ui::foldTemplateSemitoneIntoOctave(semitone), offset) << semitone;
}

TEST_F(TuningTemplateApplication, AUserScaleTakesTheWholeTemplateAsOneUndoStepPerChoice)
{
    x58316_data::selectedTuningIndex = 8; // user scale 3
    const LibraryData before = library();

    // Template ids are one-based here: id 3 lands on tuningTemplates[2], as id 21 lands on index
    // 20.
    ASSERT_TRUE(x58316_ui::applyTuningTemplate(3, x58316_data::UserTuning::selected())); // "Pure Minor"
    const auto& scale = library().getTuneScaleData(2);
    EXPECT_EQ(std::memcmp(scale.getNoteBytes(), x58316_data::tuningTemplates[2], x58316_data::TuneScaleData::notesSize), 0);
    EXPECT_EQ(undoManager().getUndoDescription(), "PasteTuneScale");
    const LibraryData afterFirst = library();

    // The same choice again is a step of its own.
    ASSERT_TRUE(x58316_ui::applyTuningTemplate(3, x58316_data::UserTuning::selected()));
    ASSERT_TRUE(x58316_ui::applyTuningTemplate(21, x58316_data::UserTuning::selected())); // "QJ001"
    EXPECT_EQ(std::memcmp(scale.getNoteBytes(), x58316_data::tuningTemplates[20], x58316_data::TuneScaleData::notesSize), 0);

    // The counter is read only after messages are pumped, so notices delivered through the message
    // loop are counted.
    testsupport::pumpMessages(20);
    EXPECT_GE(dataChanges.calls, 1) << "the views are told to refresh";

    // The two undos take back the QJ001 choice and the repeated choice, leaving the state after
    // the first choice and one step before it.
    ASSERT_TRUE(undoManager().undo());
    ASSERT_TRUE(undoManager().undo());
    EXPECT_EQ(firstDifference(library(), afterFirst), "");
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(firstDifference(library(), before), "");
}

TEST_F(TuningTemplateApplication, AUserOctaveTakesKeysSixtyToSeventyOneFolded)
{
    x58316_data::selectedTuningIndex = 4; // user octave 5
    for (int t = 0; t < x58316_data::numTuningTemplates; ++t)
    {
        ASSERT_TRUE(x58316_ui::applyTuningTemplate(t + 1, x58316_data::UserTuning::selected())) << t;
        EXPECT_EQ(undoManager().getUndoDescription(), "PasteTuneOct") << t;
        const auto* bytes = library().getTuneOctData(4).getNoteBytes();
        for (int i = 0; i < 12; ++i)
        {
            const auto& note = x58316_data::tuningTemplates[t][60 + i];
            // The same fold as foldTemplateSemitoneIntoOctave, applied to keys 60 to 71 of each
            // template.
            int offset = note.note - 60;
            while (offset < -12)
                offset += 12;
            while (offset > 23)
                offset -= 12;
            // Each key takes three bytes: the offset masked to seven bits (so -1 is stored as
            // 0x7f), then centH and centL.
            EXPECT_EQ(bytes[i * 3], (uint8_t) (offset & 0x7f)) << "template " << t << " note " << i;
            EXPECT_EQ(bytes[i * 3 + 1], note.centH) << "template " << t << " note " << i;
            EXPECT_EQ(bytes[i * 3 + 2], note.centL) << "template " << t << " note " << i;
        }
    }
    EXPECT_EQ(undoSteps(), x58316_data::numTuningTemplates);

    // Nothing chosen counts as the first template, equal temperament: each
    // key sits its own number of semitones above C.
    testsupport::fillDistinctly(library(), "again");
    ASSERT_TRUE(x58316_ui::applyTuningTemplate(0, x58316_data::UserTuning::selected()));
    const auto* bytes = library().getTuneOctData(4).getNoteBytes();
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(bytes[i * 3], i) << i;
        EXPECT_EQ(bytes[i * 3 + 1], 0) << i;
        EXPECT_EQ(bytes[i * 3 + 2], 0) << i;
    }
}

TEST_F(TuningTemplateApplication, AnIdOutsideTheListChangesNothingAndSaysSo)
{
    struct Case
    {
        uint8_t tuningIndex;
        int id;
        const char* printed;
    };
    // The printed number is the id less one in three digits: 0 prints -01 and 99 prints 098.
    const Case cases[] = {
        { 6, 0, "Preset Numbre is invalid:-01\n" },
        { 11, 24, "Preset Numbre is invalid:023\n" },
        { 0, 24, "Preset Numbre is invalid:023\n" },
        { 5, 99, "Preset Numbre is invalid:098\n" },
    };
    const LibraryData before = library();
    for (const auto& c : cases)
    {
        x58316_data::selectedTuningIndex = c.tuningIndex;
        bool applied = true;
        EXPECT_EQ(printedBy([&] { applied = x58316_ui::applyTuningTemplate(c.id, x58316_data::UserTuning::selected()); }),
                  c.printed)
            << c.id;
        EXPECT_FALSE(applied) << c.id;
        EXPECT_EQ(firstDifference(library(), before), "") << c.id;
        EXPECT_FALSE(undoManager().canUndo()) << c.id;
    }
}
