/*
 * Tests the tuning editor's keyboard guide components by reading red marker pixels and the summed
 * brightness of snapshots. Note guides draw a mark only while their note's played flag is set, and
 * the large-keyboard guide only while its note-class flag is set. A page cell click sets the shown
 * scale page only for a user scale, yet always tells listeners asynchronously. These components
 * read shared globals: the selected tuning, the scale page and the played-note flags. The fixture
 * resets them before and after every test so that no test sees another's state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/TuningEditState.h"
#include "support/MessageLoop.h"
#include "ui/tuningeditor/KbdDisplayComponent.h"
#include "ui/tuningeditor/KbdGuidDisplayComponent.h"
#include "ui/tuningeditor/OctGuidDisplayComponent.h"
#include "ui/tuningeditor/TuningEditorState.h"

namespace
{
class KeyboardGuides : public testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset()
    {
        // Starts each test on a user scale at the initial page, with no notes or note classes
        // played.
        x58316_data::selectedTuningIndex = x58316_data::firstUserScaleTuningIndex;
        x58316_ui::tuningScalePage = x58316_ui::initialScalePage;
        x58316_ui::clearPlayedNotes();
        x58316_ui::clearPlayedNoteClasses();
    }

    // The columns of a snapshot that hold clearly red pixels.
    static std::vector<int> redColumns(juce::Component& c)
    {
        const auto shot = c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f);
        std::vector<int> columns;
        for (int x = 0; x < shot.getWidth(); ++x)
            for (int y = 0; y < shot.getHeight(); ++y)
                if (const auto p = shot.getPixelAt(x, y);
                    p.getAlpha() > 128 && p.getRed() > 180 && p.getGreen() < 100 && p.getBlue() < 100)
                {
                    // Leaving the column after its first red pixel pushes each column once, in
                    // increasing x. front() and back() are then the leftmost and rightmost red
                    // columns.
                    columns.push_back(x);
                    break;
                }
        return columns;
    }

    static float brightness(juce::Component& c)
    {
        const auto shot = c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f);
        float sum = 0.0f;
        for (int y = 0; y < shot.getHeight(); ++y)
            for (int x = 0; x < shot.getWidth(); ++x)
                sum += shot.getPixelAt(x, y).getBrightness() * shot.getPixelAt(x, y).getFloatAlpha();
        return sum;
    }

    static juce::MouseEvent click(juce::Component& c)
    {
        const auto now = juce::Time::getCurrentTime();
        // A left-button press at (5, 5) inside the component, with the component as both source
        // and target.
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f },
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &c, &c, now, { 5.0f, 5.0f }, now, 1, false);
    }
};

struct PageRecorder : KbdDisplayComponentListener
{
    void pageSelected(int page) override { pages.push_back(page); }
    // Pages in the order the listener heard them.
    std::vector<int> pages;
};
} // namespace

TEST_F(KeyboardGuides, ANoteGuideMarksItsKeyOnlyWhileTheNoteIsHeld)
{
    struct Case
    {
        int note;
        int firstColumn, lastColumn; // of the key in the 42 x 16 cell
    };
    // Each case pairs a MIDI note with the columns its key takes in one 42-by-16 octave cell. Note
    // 127 (10 × 12 + 7) is a G at 24–29, and note 8, a G#, lies at 27–32.
    const Case cases[] = { { 60, 0, 5 }, { 61, 3, 7 }, { 71, 36, 41 }, { 127, 24, 29 }, { 8, 27, 32 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.note);
        KbdGuidDisplayComponent guide;
        guide.setNoteNumber(c.note);
        guide.setSize(42, 16);
        EXPECT_TRUE(redColumns(guide).empty());

        // The guide reads the shared played-note flag directly, so setting it is enough to draw
        // the mark.
        x58316_ui::playedNoteFlags[c.note] = 1;
        const auto columns = redColumns(guide);
        ASSERT_FALSE(columns.empty());
        EXPECT_GE(columns.front(), c.firstColumn);
        EXPECT_LE(columns.back(), c.lastColumn);
        // The flag is cleared so the next case's guide starts unmarked.
        x58316_ui::playedNoteFlags[c.note] = 0;
    }
}

TEST_F(KeyboardGuides, AnOctaveGuideMarksItsKeyOfTheLargeKeyboard)
{
    OctGuidDisplayComponent guide;
    guide.setNoteClass(1);
    // The size the guide has on the page, since its marker positions are checked against page
    // coordinates.
    guide.setSize(450, 186);
    EXPECT_TRUE(redColumns(guide).empty());

    x58316_ui::playedNoteClassFlags[1] = 1;
    const auto columns = redColumns(guide);
    ASSERT_FALSE(columns.empty());
    // C# lies under its note slider at page x 152-190, the guide starting at 113.
    EXPECT_GE(columns.front(), 152 - 113 - 2);
    // The leftmost and rightmost red columns must fall under the C# slider, within 2 pixels either
    // way.
    EXPECT_LE(columns.back(), 190 - 113 + 2);

    x58316_ui::playedNoteFlags[61] = 1; // the note flag alone does not draw it
    x58316_ui::playedNoteClassFlags[1] = 0;
    EXPECT_TRUE(redColumns(guide).empty());
}

TEST_F(KeyboardGuides, APageCellChoosesItsPageOnlyForAUserScaleAndAlwaysTells)
{
    KbdDisplayComponent cell;
    cell.setPageIndex(3);
    cell.setSize(42, 16);
    PageRecorder recorder;
    cell.addListener(&recorder);

    cell.mouseDown(click(cell));
    // With the fixture's user scale selected, the click sets the shown page at once.
    EXPECT_EQ(x58316_ui::tuningScalePage, 3);
    EXPECT_TRUE(recorder.pages.empty()) << "the listeners hear asynchronously";
    ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return ! recorder.pages.empty(); }));
    EXPECT_EQ(recorder.pages, std::vector<int>({ 3 }));

    x58316_data::selectedTuningIndex = 2; // a user octave
    x58316_ui::tuningScalePage = 7;
    cell.mouseDown(click(cell));
    // With a user octave selected the page stays at 7, but the listener is still told: a second
    // page is recorded.
    ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return recorder.pages.size() == 2; }));
    EXPECT_EQ(x58316_ui::tuningScalePage, 7);
}

TEST_F(KeyboardGuides, TheCellOfTheShownPageIsBrightAndTheOthersFaded)
{
    KbdDisplayComponent shown, other, last;
    shown.setPageIndex(5);
    other.setPageIndex(4);
    last.setPageIndex(10);
    for (auto* c : { &shown, &other, &last })
        c->setSize(42, 16);

    // With the scale page left at its initial value, cell 5 is the shown one and draws more than
    // twice as bright as cell 4.
    EXPECT_GT(brightness(shown), 2.0f * brightness(other));
    EXPECT_LT(brightness(last), brightness(other)) << "the last cell ends after G";

    // Index 0 selects a user octave, which fades every cell alike.
    x58316_data::selectedTuningIndex = 0;
    EXPECT_NEAR(brightness(shown), brightness(other), 0.01f) << "every cell is faded for a user octave";
}
