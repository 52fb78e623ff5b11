/*
 * Drives the tuning edit page and the pane that holds it against the shared test library. The
 * tests check what the twelve note and cent slider pairs show, what gets written back to tuning
 * entries, how edits land in the undo history and what is handed over to the instrument. An entry
 * stores a semitone plus a fraction of 16384 per semitone, split as centH * 128 + centL, and the
 * sliders show it rounded to whole cents. The scale page, refresh counters and played-note flags
 * in x58316_ui are reset before and after each test. Most steps pump the message loop because the
 * page refreshes and commits asynchronously.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "support/ApplicationFontsForTests.h"
#include "data/DataChangeBroadcaster.h"
#include "data/TuningTemplates.h"
#include "menu/CommandIds.h"
#include "midi/MidiDeviceManager.h"
#include "midi/NoteOnOffReceiver.h"
#include "support/ComponentSnapshot.h"
#include "support/InstrumentBench.h"
#include "support/LibraryEditFixture.h"
#include "ui/FontLibrary.h"
#include "ui/tuningeditor/TuningEditComponent.h"
#include "ui/tuningeditor/TuningEditorState.h"
#include "ui/tuningeditor/TuningPaneComponent.h"

namespace
{
using x58316_data::TuneNote;

class TuningEditPage : public testsupport::LibraryEditFixture
{
protected:
    void SetUp() override
    {
        LibraryEditFixture::SetUp();
        testsupport::registerApplicationFontsAfresh();
        // Starts from the initial scale page with no pending slider edit and no played-note
        // markers, whatever an earlier test left behind.
        resetPageState();
    }

    void TearDown() override
    {
        // The page is destroyed first, before the broadcaster and fonts it was built with are torn
        // down.
        page.reset();
        delete data::DataChangeBroadcaster::getInstance();
        testsupport::forgetApplicationFonts();
        resetPageState();
        LibraryEditFixture::TearDown();
    }

    static void resetPageState()
    {
        x58316_ui::tuningScalePage = x58316_ui::initialScalePage;
        x58316_ui::tuningRefreshCommits = 0;
        x58316_ui::tuningSliderEditPending = 0;
        x58316_ui::clearPlayedNotes();
        x58316_ui::clearPlayedNoteClasses();
    }

    // Replaces any earlier page with a fresh one and lets its first asynchronous refresh run
    // before the test looks at it.
    TuningEditComponent& makePage()
    {
        page = std::make_unique<TuningEditComponent>();
        testsupport::pumpMessages(20);
        return *page;
    }

    // Points into the library's own storage, so writing through it changes the entry but leaves
    // the tuning's hash as it was.
    static TuneNote& scaleEntry(int scale, int note)
    {
        return reinterpret_cast<TuneNote*>(library().getTuneScaleData(scale).getNoteBytes())[note];
    }

    // Refreshes the hash after writing, so library copies and stale-hash checks see a consistent
    // tuning.
    static void setScaleEntry(int scale, int note, TuneNote value)
    {
        scaleEntry(scale, note) = value;
        library().getTuneScaleData(scale).updateHash();
    }

    // For { 61, 63, 46 } this gives 63 * 128 + 46 = 8110 out of 16384, about 49.5 cents.
    static int fractionOf(const TuneNote& e) { return e.centH * 128 + e.centL; }

    // A left-button event at x 10 and the given y, with the press recorded at downY. The dragged
    // flag marks it as part of a drag.
    static juce::MouseEvent mouseAt(juce::Component& c, float y, float downY, bool dragged)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), { 10.0f, y },
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &c, &c, now, { 10.0f, downY }, now, 1, dragged);
    }

    // One upward wheel notch delivered straight to the component's handler, without going through
    // the desktop.
    static void wheelUp(juce::Component& c)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), { 10.0f, 9.0f },
                                     juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now,
                                     { 10.0f, 9.0f }, now, 0, false);
        c.mouseWheelMove(event, { 0.0f, 0.5f, false, false, false });
    }

    // Pressed and released on the button, handled at once.
    static void click(juce::Button& button)
    {
        juce::Component& c = button; // the mouse handlers are public on the component
        c.mouseDown(mouseAt(c, 5.0f, 5.0f, false));
        c.mouseUp(mouseAt(c, 5.0f, 5.0f, false));
    }

    // Sets the value box text with a synchronous notification, as if the user typed and confirmed
    // it.
    static void type(TuningEditor::Slider& slider, const juce::String& text)
    {
        slider.getValueBox()->setText(text, juce::sendNotificationSync);
    }

    // Turns to the MICROTUNING tab: from then on commits reach the
    // instrument (the hand-over recorder).
    void showTab(int index)
    {
        // A throwaway tab bar whose current index the page reads in its change callback. Index 1
        // is the MICROTUNING tab.
        juce::TabbedButtonBar bar(juce::TabbedButtonBar::TabsAtTop);
        bar.addTab("PROGRAM", juce::Colours::grey, 0);
        bar.addTab("MICROTUNING", juce::Colours::grey, 1);
        bar.setCurrentTabIndex(index, false);
        page->changeListenerCallback(&bar);
    }

    std::unique_ptr<TuningEditComponent> page;
};
} // namespace

TEST_F(TuningEditPage, ShowsUserScaleOnePageFiveWithoutCommitting)
{
    // Page 5 starts at entry 60, so these four entries fill slots 0 to 3.
    setScaleEntry(0, 60, { 60, 0, 0 });
    setScaleEntry(0, 61, { 61, 63, 46 }); // 8110: 49 cents
    setScaleEntry(0, 62, { 61, 63, 47 }); // 8111: -50 on 62
    setScaleEntry(0, 63, { 62, 127, 127 }); // 16383: 0 on 63
    const auto before = library();

    auto& p = makePage();
    // A new page selects user scale 1, index 6.
    EXPECT_EQ(x58316_data::selectedTuningIndex, 6);
    EXPECT_EQ(p.getNoteSlider(0).getValueBox()->getText(), "C 4");
    // 8110 is 49.49 cents and rounds to 49. 8111 is 49.51 cents, rounds to 50 and is carried up to
    // note 62 with -50. 16383 is just under a semitone above 62, so it shows as 63 with 0.
    const std::pair<int, int> shown[] = { { 60, 0 }, { 61, 49 }, { 62, -50 }, { 63, 0 } };
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(p.getNoteSlider(k).getValue(), shown[k].first) << k;
        EXPECT_EQ(p.getCentSlider(k).getValue(), shown[k].second) << k;
    }
    EXPECT_EQ(testsupport::firstDifference(library(), before), "");
    EXPECT_EQ(undoManager().getUndoDescriptions().size(), 0);
    // The label of the page on show is white and the others are half transparent.
    EXPECT_EQ(p.getOctaveLabel(5).findColour(juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ(p.getOctaveLabel(4).findColour(juce::Label::textColourId), juce::Colour(0x80ffffff));
}

TEST_F(TuningEditPage, BrowsingEveryTuningAndPageChangesNothing)
{
    // Fine fractions everywhere: the document's distinct fill, and a
    // template pasted into user scale 2.
    auto& p = makePage();
    p.selectTuning(7);
    testsupport::pumpMessages(20);
    // Template 4 pasted into the selected user scale 2 is the only edit made before the snapshot.
    ASSERT_TRUE(x58316_data::CurrentTuneScaleData::getInstance()->pasteTuningTemplate(4));
    testsupport::pumpMessages(20);
    showTab(1);
    const auto before = library();
    const auto history = undoManager().getUndoDescriptions();
    // Only hand-overs made while browsing count.
    handOvers.scales.clear();

    for (int round = 0; round < 2; ++round)
    {
        for (int n = 0; n < 6; ++n)
        {
            p.getOctaveButton(n).triggerClick();
            testsupport::pumpMessages(10);
            ASSERT_EQ(x58316_data::selectedTuningIndex, n);
            // Every page cell is pressed even while an octave is selected.
            for (int c = 0; c < 11; ++c)
                p.getPageCell(c).mouseDown(mouseAt(p.getPageCell(c), 5.0f, 5.0f, false));
            testsupport::pumpMessages(10);
        }
        for (int n = 0; n < 6; ++n)
        {
            p.getScaleButton(n).triggerClick();
            testsupport::pumpMessages(10);
            ASSERT_EQ(x58316_data::selectedTuningIndex, n + 6);
            for (int c = 0; c < 11; ++c)
            {
                p.getPageCell(c).mouseDown(mouseAt(p.getPageCell(c), 5.0f, 5.0f, false));
                testsupport::pumpMessages(5);
                // For a scale, each cell press turns to its page at once.
                ASSERT_EQ(x58316_ui::tuningScalePage, c);
            }
            testsupport::pumpMessages(10);
        }
    }

    EXPECT_EQ(testsupport::firstDifference(library(), before), "");
    EXPECT_EQ(undoManager().getUndoDescriptions(), history);
    EXPECT_FALSE(handOvers.scales.empty()) << "with the tab shown, browsing still sends the shown tuning";
}

TEST_F(TuningEditPage, ASliderEditIsOneUndoStepAndUndoShowsTheOldValue)
{
    setScaleEntry(0, 61, { 61, 0, 0 });
    setScaleEntry(0, 60, { 60, 63, 46 }); // 49.5 cents, shown as 49
    auto& p = makePage();
    const auto before = library();

    // The cent slider of slot 1 is note 61.
    wheelUp(p.getCentSlider(1)); // note 61: 0 -> 1 cent
    testsupport::pumpMessages(30);
    EXPECT_EQ(undoManager().getUndoDescriptions(), juce::StringArray({ "PasteTuneScale" }));
    EXPECT_EQ(scaleEntry(0, 61).note, 61);
    // One cent is 16384 / 100 = 163.84, stored as 164.
    EXPECT_EQ(fractionOf(scaleEntry(0, 61)), 164);
    EXPECT_EQ(fractionOf(scaleEntry(0, 60)), 8110) << "the neighbouring entry keeps its fine fraction";
    EXPECT_TRUE(isEdited());
    // Every tuning the edit wrote has its hash updated.
    EXPECT_EQ(testsupport::firstStaleHash(library()), "");

    undoManager().undo();
    testsupport::pumpMessages(30);
    EXPECT_EQ(testsupport::firstDifference(library(), before), "");
    // After the undo the slider goes back to 0.
    EXPECT_EQ(p.getCentSlider(1).getValue(), 0);

    // A typed note: C4 becomes D4, the fraction stays.
    type(p.getNoteSlider(0), "D4");
    testsupport::pumpMessages(30);
    EXPECT_EQ(scaleEntry(0, 60).note, 62);
    EXPECT_EQ(fractionOf(scaleEntry(0, 60)), 8110);
    EXPECT_EQ(undoManager().getUndoDescriptions().size(), 1);
}

TEST_F(TuningEditPage, NegativeCentsGoBelowTheShownNote)
{
    setScaleEntry(0, 61, { 61, 0, 0 });
    auto& p = makePage();

    type(p.getCentSlider(1), "-30");
    testsupport::pumpMessages(30);
    // -30 cents on the shown note 61 is stored as note 60 plus 70 cents: 0.7 * 16384 = 11468.8,
    // rounded to 11469.
    EXPECT_EQ(scaleEntry(0, 61).note, 60);
    EXPECT_EQ(fractionOf(scaleEntry(0, 61)), 11469);
    EXPECT_EQ(p.getNoteSlider(1).getValue(), 61);
    EXPECT_EQ(p.getCentSlider(1).getValue(), -30);

    type(p.getCentSlider(1), "30");
    testsupport::pumpMessages(30);
    EXPECT_EQ(scaleEntry(0, 61).note, 61);
    // 0.3 * 16384 = 4915.2, stored as 4915 on note 61 again.
    EXPECT_EQ(fractionOf(scaleEntry(0, 61)), 4915);
    // Two typed values make two undo steps.
    EXPECT_EQ(undoManager().getUndoDescriptions().size(), 2);
}

TEST_F(TuningEditPage, ADragReleasedWhereItBeganLeavesNothing)
{
    setScaleEntry(0, 64, { 64, 63, 46 }); // 49.5 cents: whole cents would change it
    auto& p = makePage();
    p.selectTuning(6); // commits on refresh from now on
    testsupport::pumpMessages(30);
    const auto before = library();

    auto& slider = p.getCentSlider(4);
    // Pressed at y 9, dragged 40 pixels lower, then dragged back to y 9 and released there.
    slider.mouseDown(mouseAt(slider, 9.0f, 9.0f, false));
    slider.mouseDrag(mouseAt(slider, 49.0f, 9.0f, true));
    EXPECT_LT(slider.getValue(), 40) << "the drag moves the value on the way";
    slider.mouseDrag(mouseAt(slider, 9.0f, 9.0f, true));
    slider.mouseUp(mouseAt(slider, 9.0f, 9.0f, true));
    testsupport::pumpMessages(30);

    // The value ends where it began, so nothing is written. Writing the 49 whole cents shown would
    // have replaced the 8110 fraction with 8028.
    EXPECT_EQ(undoManager().getUndoDescriptions().size(), 0);
    EXPECT_EQ(testsupport::firstDifference(library(), before), "");
    showTab(1); // a commit of the edit buffer
    EXPECT_EQ(testsupport::firstDifference(library(), before), "");
}

TEST_F(TuningEditPage, EntriesOutsideTheSliderRangesAreShownClampedAndKept)
{
    auto& octave = library().getTuneOctData(2);
    // Writes into user octave 3 directly, with values the sliders cannot show.
    auto* notes = reinterpret_cast<TuneNote*>(octave.getNoteBytes());
    notes[0] = { 0x60, 0, 0 }; // -32
    notes[1] = { 30, 0, 0 };
    notes[2] = { 23, 100, 0 }; // rounds up to 24
    octave.updateHash();
    setScaleEntry(0, 127, { 127, 100, 0 }); // shown as 128
    auto& p = makePage();

    p.selectTuning(2);
    testsupport::pumpMessages(30);
    // Shown clamped to the slider's range: -12 for the 0x60 entry and 23 for semitone 30.
    EXPECT_EQ(p.getNoteSlider(0).getValue(), -12);
    EXPECT_EQ(p.getNoteSlider(1).getValue(), 23);
    EXPECT_EQ(p.getNoteSlider(1).getValueBox()->getText(), "+B ");
    const auto before = library();

    // Moving the cents of such an entry keeps its semitone.
    type(p.getCentSlider(1), "5");
    testsupport::pumpMessages(30);
    EXPECT_EQ(notes[1].note, 30);
    // 5 cents is 0.05 * 16384 = 819.2, stored as 819 on the kept semitone 30.
    EXPECT_EQ(fractionOf(notes[1]), 819);
    EXPECT_EQ(notes[0].note, 0x60) << "an entry not edited is never written";
    EXPECT_EQ(notes[2].note, 23);

    p.selectTuning(6);
    // Page 10 holds entries 120 to 127, so slot 7 is entry 127.
    x58316_ui::tuningScalePage = 10;
    p.pageSelected(10);
    EXPECT_EQ(p.getNoteSlider(7).getValue(), 127);
    type(p.getCentSlider(7), "-20");
    testsupport::pumpMessages(30);
    EXPECT_EQ(scaleEntry(0, 127).note, 127);
    // Semitone 127 stays and the entry gets 80 cents above it: 0.8 * 16384 = 13107.2, stored as
    // 13107.
    EXPECT_EQ(fractionOf(scaleEntry(0, 127)), 13107);
    (void) before;
}

TEST_F(TuningEditPage, TheLastScalePageHasFourEmptySlots)
{
    auto& p = makePage();
    x58316_ui::tuningScalePage = 10;
    p.pageSelected(10);
    const auto before = library();

    // Page 10 starts at entry 120 and only 128 entries exist, so slots 8 to 11 have no entry.
    // Their text is transparent and they take no input.
    for (int k = 8; k < 12; ++k)
    {
        auto& cent = p.getCentSlider(k);
        EXPECT_EQ(cent.findColour(juce::Slider::textBoxTextColourId).getAlpha(), 0);
        EXPECT_FALSE(cent.isMouseEditingEnabled());
        EXPECT_FALSE(cent.getValueBox()->isEditable());
        // Wheel turns on these empty slots must neither move the slider nor reach the library.
        wheelUp(cent);
        wheelUp(p.getNoteSlider(k));
        EXPECT_EQ(cent.getValue(), 0);
    }
    testsupport::pumpMessages(30);
    EXPECT_EQ(testsupport::firstDifference(library(), before), "");
    EXPECT_EQ(undoManager().getUndoDescriptions().size(), 0);

    // Back on page 9 they show their notes again.
    x58316_ui::tuningScalePage = 9;
    p.pageSelected(9);
    // Page 9 covers entries 108 to 119, so every slot is live again.
    EXPECT_TRUE(p.getCentSlider(8).isMouseEditingEnabled());
    EXPECT_TRUE(p.getCentSlider(8).getValueBox()->isEditable());
    EXPECT_EQ(p.getCentSlider(8).findColour(juce::Slider::textBoxTextColourId), juce::Colours::white);
    EXPECT_EQ(p.getCentSlider(9).findColour(juce::Slider::textBoxTextColourId), juce::Colours::black);
}

// An editable value box opens its editor on a single click, whatever was
// done to the slider before (its colours change with every page).
TEST_F(TuningEditPage, EveryValueBoxOpensOnASingleClick)
{
    auto& p = makePage();
    // On the desktop, where a click is known to land on the box.
    p.addToDesktop(0);
    p.setVisible(true);
    // Drives the label's own handlers with a press and release at the same point, notes whether
    // that opened the editor, then closes the editor so the next box starts clean.
    const auto clickOnce = [](juce::Label& label) {
        juce::Component& box = label; // the mouse handlers are public on the component
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent click(juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f },
                                     juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f,
                                     0.0f, 0.0f, &box, &box, now, { 5.0f, 5.0f }, now, 1, false);
        box.mouseDown(click);
        box.mouseUp(click); // released where it went down, a single click
        const bool opened = label.isBeingEdited();
        label.hideEditor(true);
        return opened;
    };
    const auto expectEveryBoxOpens = [&](const char* when, int slots) {
        for (int k = 0; k < slots; ++k)
            for (auto* slider : { &p.getNoteSlider(k), &p.getCentSlider(k) })
            {
                auto* box = slider->getValueBox();
                ASSERT_NE(box, nullptr);
                const char* const kind = slider == &p.getNoteSlider(k) ? " note" : " cent";
                EXPECT_TRUE(clickOnce(*box)) << when << ": slot " << k << kind;
            }
    };

    expectEveryBoxOpens("as built", 12);
    x58316_ui::tuningScalePage = 10;
    p.pageSelected(10);
    // Only the 8 live slots on the last page are checked.
    expectEveryBoxOpens("on the last page", 8);
    x58316_ui::tuningScalePage = 9;
    p.pageSelected(9);
    expectEveryBoxOpens("back on page 9", 12);
    // Index 0 is user octave 1.
    p.selectTuning(0);
    testsupport::pumpMessages(20);
    expectEveryBoxOpens("with a user octave", 12);
}

TEST_F(TuningEditPage, ArrowKeysTurnScalePagesWithinTheRange)
{
    // Entry 108 is the first entry of page 9.
    setScaleEntry(0, 108, { 108, 0, 0 });
    auto& p = makePage();
    p.addToDesktop(0);
    p.setVisible(true);
    ASSERT_TRUE(p.isShowing());
    const juce::KeyPress left(juce::KeyPress::leftKey), right(juce::KeyPress::rightKey);

    x58316_ui::tuningScalePage = 10;
    // Right on the last page is still consumed, but the page stays at 10.
    EXPECT_TRUE(p.keyPressed(right, &p));
    EXPECT_EQ(x58316_ui::tuningScalePage, 10);
    EXPECT_TRUE(p.keyPressed(left, &p));
    EXPECT_EQ(x58316_ui::tuningScalePage, 9);
    testsupport::pumpMessages(20);
    EXPECT_EQ(p.getNoteSlider(0).getValueBox()->getText(), "C 8") << "the refresh shows the new page";

    x58316_ui::tuningScalePage = 0;
    // Left on page 0 is consumed the same way, and the page stays at 0.
    EXPECT_TRUE(p.keyPressed(left, &p));
    EXPECT_EQ(x58316_ui::tuningScalePage, 0);
    // A modified arrow key or the up key is not handled, so it is left for other handlers.
    EXPECT_FALSE(p.keyPressed(juce::KeyPress(juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0), &p));
    EXPECT_FALSE(p.keyPressed(juce::KeyPress(juce::KeyPress::upKey), &p));

    p.selectTuning(3);
    EXPECT_FALSE(p.keyPressed(right, &p)) << "octaves have no pages";
    EXPECT_EQ(x58316_ui::tuningScalePage, 0);
    p.removeFromDesktop();
}

TEST_F(TuningEditPage, ShowingTheTabClearsMarkersAndSendsTheTuning)
{
    auto& p = makePage();
    x58316_ui::setPlayedNote(60, true);
    x58316_ui::setPlayedNote(100, true);

    // Tab 0 neither enables live transmit nor clears the markers.
    showTab(0);
    EXPECT_EQ(x58316_data::tuningLiveTransmitEnabled, 0);
    EXPECT_EQ(x58316_ui::playedNoteFlags[60], 1) << "the PROGRAM tab is not ours";

    showTab(1);
    EXPECT_EQ(x58316_data::tuningLiveTransmitEnabled, 1);
    // Showing MICROTUNING clears every marker and sends the selected user scale 1 once, identified
    // by its hash.
    EXPECT_EQ(x58316_ui::playedNoteFlags[60], 0);
    EXPECT_EQ(x58316_ui::playedNoteFlags[100], 0);
    EXPECT_EQ(x58316_ui::playedNoteClassFlags[0], 0);
    ASSERT_EQ(handOvers.scales.size(), 1u);
    EXPECT_EQ(handOvers.scales.back().hash, library().getTuneScaleData(0).hash);
    (void) p;
}

TEST_F(TuningEditPage, InitializeRestoresEqualTemperamentAsOneStep)
{
    auto& p = makePage();
    // With user scale 1 selected, Initialize pastes template 0 as one step.
    p.getInitializeButton().triggerClick();
    testsupport::pumpMessages(30);
    EXPECT_EQ(std::memcmp(library().getTuneScaleData(0).getNoteBytes(), x58316_data::tuningTemplates[0],
                          x58316_data::TuneScaleData::notesSize),
              0);
    EXPECT_EQ(undoManager().getUndoDescriptions(), juce::StringArray({ "PasteTuneScale" }));

    // Index 4 is a user octave, and its reset writes semitone i with no fraction into each entry
    // i.
    p.selectTuning(4);
    testsupport::pumpMessages(20);
    p.getInitializeButton().triggerClick();
    testsupport::pumpMessages(30);
    const auto* octave = library().getTuneOctData(4).getNoteBytes();
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(octave[3 * i], i);
        EXPECT_EQ(octave[3 * i + 1], 0);
        EXPECT_EQ(octave[3 * i + 2], 0);
    }
    // The octave's step is listed first, above the scale's.
    EXPECT_EQ(undoManager().getUndoDescriptions(), juce::StringArray({ "PasteTuneOct", "PasteTuneScale" }));
}

TEST_F(TuningEditPage, CommandButtonsTriggerTheirCommands)
{
    // A target that claims the three tuning commands and records the id of each command performed.
    struct Target : juce::ApplicationCommandTarget
    {
        juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
        void getAllCommands(juce::Array<juce::CommandID>& c) override
        {
            c.addArray({ x58316_menu::midiWriteTuning, x58316_menu::midiReceiveTuning,
                         x58316_menu::fileTuningTemplate });
        }
        void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override
        {
            info.setInfo("command " + juce::String(id), {}, "test", 0);
        }
        bool perform(const InvocationInfo& info) override
        {
            invoked.add(info.commandID);
            return true;
        }
        juce::Array<int> invoked;
    } target;

    juce::ApplicationCommandManager commands;
    commands.registerAllCommandsForTarget(&target);
    commands.setFirstCommandTarget(&target);
    {
        auto& p = makePage();
        p.bindCommands(commands);
        p.getWriteButton().triggerClick();
        p.getReceiveButton().triggerClick();
        p.getTemplateButton().triggerClick();
        // Invocation passes through the message loop, so the test waits until three ids are
        // recorded.
        ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return target.invoked.size() == 3; }));
        EXPECT_EQ(target.invoked, juce::Array<int>({ 31, 30, 17 }));
        // The page goes while the command manager and the target still exist, because its buttons
        // were bound to them.
        page.reset();
    }
}

TEST_F(TuningEditPage, ANoteHeldOnTheInstrumentIsMarkedOnBothKeyboards)
{
    testsupport::InstrumentBench bench;
    ASSERT_TRUE(bench.portsAreOpen());
    TuningPaneComponent pane;
    auto& p = pane.getEditor();
    testsupport::pumpMessages(20);
    // Without a note receiver on the page, a held note could not be marked.
    ASSERT_NE(p.getNoteReceiver(), nullptr);

    bench.getInstrument().playNote(64, 100, 5000); // E4 on page 5
    // The marker flag is set asynchronously once the note arrives.
    ASSERT_TRUE(testsupport::pumpMessagesUntil([] { return x58316_ui::playedNoteFlags[64] == 1; }));
    testsupport::pumpMessages(20);

    testsupport::saveSnapshotForViewing(pane, "TuningPaneWithANoteHeld");
    const auto shot = pane.createComponentSnapshot(pane.getLocalBounds(), true, 1.0f);

    // Counts clearly red pixels in an area of the snapshot: red above 180, with green and blue
    // below 110.
    auto redIn = [&](juce::Rectangle<int> area) {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (auto c = shot.getPixelAt(x, y); c.getRed() > 180 && c.getGreen() < 110 && c.getBlue() < 110)
                    ++count;
        return count;
    };
    // The editor sits 8 pixels down inside the pane.
    const int pageTop = 8;
    // E of the large keyboard (page x 242-305), below the black keys, away from the sliders.
    EXPECT_GT(redIn({ 245, pageTop + 275, 55, 10 }), 300);
    EXPECT_EQ(redIn({ 113, pageTop + 275, 125, 10 }), 0) << "C and D are not held";
    // E of page cell 5 (x 113 + 5 x 42 + 12).
    EXPECT_GT(redIn({ 113 + 210 + 12, pageTop + 364, 6, 16 }), 10);
    EXPECT_EQ(redIn({ 113 + 168, pageTop + 364, 42, 16 }), 0) << "page cell 4 holds nothing";
}

TEST_F(TuningEditPage, ThePaneHoldsThePageAtItsWidthAndFollowsItsHeight)
{
    TuningPaneComponent pane;
    // The pane opens at 940 by 450, with the editor at a fixed width of 790 and 8 pixels down.
    EXPECT_EQ(pane.getBounds(), juce::Rectangle<int>(0, 0, 940, 450));
    EXPECT_EQ(pane.getEditor().getBounds(), juce::Rectangle<int>(0, 8, 790, 450));
    pane.setSize(1200, 300);
    // Widening the pane doesn't stretch the editor, but the editor's height follows the pane's.
    EXPECT_EQ(pane.getEditor().getBounds(), juce::Rectangle<int>(0, 8, 790, 300));

    // The texture covers the pane: no pixel shows through.
    const auto shot = pane.createComponentSnapshot({ 800, 0, 400, 300 }, false, 1.0f);
    // Sampled every 7 pixels, which is enough to find any gap in the texture.
    for (int y = 0; y < shot.getHeight(); y += 7)
        for (int x = 0; x < shot.getWidth(); x += 7)
            ASSERT_EQ(shot.getPixelAt(x, y).getAlpha(), 255) << x << "," << y;
}

TEST_F(TuningEditPage, ThePaneDecodesItsPicturesWhenFirstDrawnNotWhenBuilt)
{
    // The page is built hidden at start-up; its pictures wait for its first
    // paint. The probe's share is the only one until then.
    TuningPaneComponent pane;
    testsupport::pumpMessages(20);
    juce::SharedResourcePointer<x58316_ui::KeyboardPictures> probe;
    // A count of 1 means only this probe holds the shared pictures.
    EXPECT_EQ(probe.getReferenceCount(), 1);

    const auto shot = pane.createComponentSnapshot(pane.getLocalBounds(), true, 1.0f);
    // Drawing the pane took its own share.
    EXPECT_GT(probe.getReferenceCount(), 1);
    // Drawn with the shared pictures: the pane's texture is opaque.
    EXPECT_EQ(shot.getPixelAt(900, 200).getAlpha(), 255);
}

TEST_F(TuningEditPage, ALibraryReplacedWhileARefreshIsPendingKeepsItsTunings)
{
    auto& p = makePage();
    p.selectTuning(6); // a refresh that commits is now pending

    // A library file opened before that refresh runs: the edit buffer still
    // holds the old user scale 1.
    x58316_data::LibraryData opened;
    // A library unlike the current one, so any entry the pending refresh wrote back would show up
    // as a difference.
    testsupport::fillDistinctly(opened, "opened");
    library() = opened;
    // The change is announced asynchronously, and the pending refresh runs in the same pumped
    // messages.
    data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    testsupport::pumpMessages(50);

    EXPECT_EQ(testsupport::firstDifference(library(), opened), "");
    // Nothing was committed, so no undo step was added either.
    EXPECT_EQ(undoManager().getUndoDescriptions().size(), 0);
}

namespace
{
// What the user does after editing the first user scale (or octave) while it
// is selected, ending with an edit of the second. Steps are separated by
// spaces; steps joined by '+' are handled before the message loop gets its
// turn, as input queued while the application was busy is.
struct HistoryCase
{
    const char* name;
    bool octave;
    const char* steps;
    // Whether the first tuning's +30 cents survives the steps. It is false where an edit made
    // after an undo discards the redo.
    bool firstKeepsItsEdit;
};

// Lets gtest print a case by its name.
void PrintTo(const HistoryCase& c, std::ostream* os)
{
    *os << c.name;
}

class TuningEditHistory : public TuningEditPage, public testing::WithParamInterface<HistoryCase>
{
protected:
    // The raw entries of user octave n or user scale n.
    static uint8_t* notesOf(x58316_data::LibraryData& l, bool octave, int n)
    {
        return octave ? l.getTuneOctData(n).getNoteBytes() : l.getTuneScaleData(n).getNoteBytes();
    }

    // Writes one entry and refreshes that tuning's hash. It works on any library copy, the
    // expected one included.
    static void setEntry(x58316_data::LibraryData& l, bool octave, int n, int entry, int note, int centH, int centL)
    {
        reinterpret_cast<TuneNote*>(notesOf(l, octave, n))[entry] = { (uint8_t) note, (uint8_t) centH,
                                                                      (uint8_t) centL };
        if (octave)
            l.getTuneOctData(n).updateHash();
        else
            l.getTuneScaleData(n).updateHash();
    }
};
} // namespace

TEST_P(TuningEditHistory, UndoAndRedoOfAnotherTuningLeaveTheSelectedOneItsOwnNotes)
{
    const auto& c = GetParam();
    // The shown slot k is entry 60 + k of a scale (page 5), entry k of an
    // octave. The two tunings show different notes there, all without cents.
    const int firstEntry = c.octave ? 0 : 60;
    // Octave 1 shows 0 to 11 and octave 2 shows 12 to 23. Scale 1 shows 60 to 71 and scale 2 shows
    // 48 to 59 on page 5.
    const int shownNote[2] = { c.octave ? 0 : 60, c.octave ? 12 : 48 };
    for (int n = 0; n < 2; ++n)
        for (int k = 0; k < 12; ++k)
            setEntry(library(), c.octave, n, firstEntry + k, shownNote[n] + k, 0, 0);
    const auto original = library();

    // +30 cents is 4915/16384 of a semitone: fraction bytes 38, 51.
    auto expected = original;
    if (c.firstKeepsItsEdit)
        setEntry(expected, c.octave, 0, firstEntry + 1, shownNote[0] + 1, 38, 51);
    setEntry(expected, c.octave, 1, firstEntry + 2, shownNote[1] + 2, 38, 51);

    auto& p = makePage();
    auto& firstButton = c.octave ? p.getOctaveButton(0) : p.getScaleButton(0);
    auto& secondButton = c.octave ? p.getOctaveButton(1) : p.getScaleButton(1);
    // Selecting the first tuning and typing +30 into its slot 1 puts one undo step in the history
    // before the case's steps run.
    click(firstButton);
    testsupport::pumpMessages(30);
    type(p.getCentSlider(1), "30");
    testsupport::pumpMessages(30);
    ASSERT_EQ(reinterpret_cast<TuneNote*>(notesOf(library(), c.octave, 0))[firstEntry + 1].centH, 38);

    const auto steps = juce::StringArray::fromTokens(c.steps, " ", "");
    for (const auto& group : steps)
    {
        for (const auto& step : juce::StringArray::fromTokens(group, "+", ""))
        {
            if (step == "select")
                click(secondButton);
            else if (step == "undo")
                ASSERT_TRUE(undoManager().undo());
            else if (step == "redo")
                ASSERT_TRUE(undoManager().redo());
            else if (step == "edit")
                type(p.getCentSlider(2), "30");
            else
                FAIL() << "unknown step " << step;
        }
        // The message loop gets its turn only after a whole group.
        testsupport::pumpMessages(30);
    }

    EXPECT_EQ(testsupport::firstDifference(library(), expected), "");
    EXPECT_EQ(testsupport::firstStaleHash(library()), "");
    // Whatever order the steps came in, the second tuning ends up selected.
    EXPECT_EQ(x58316_data::selectedTuningIndex, c.octave ? 1 : 7);
    for (int k = 0; k < 12; ++k)
    {
        // The page shows the second tuning, with +30 in slot 2 only.
        EXPECT_EQ(p.getNoteSlider(k).getValue(), shownNote[1] + k) << "slot " << k;
        EXPECT_EQ(p.getCentSlider(k).getValue(), k == 2 ? 30 : 0) << "slot " << k;
    }

    // The second tuning's edit is one step of its own.
    ASSERT_TRUE(undoManager().undo());
    testsupport::pumpMessages(30);
    if (c.octave)
        expected.getTuneOctData(1) = original.getTuneOctData(1);
    else
        expected.getTuneScaleData(1) = original.getTuneScaleData(1);
    EXPECT_EQ(testsupport::firstDifference(library(), expected), "") << "after undoing the second's edit";
    EXPECT_EQ(p.getCentSlider(2).getValue(), 0);
}

// Test names are taken from the case names.
INSTANTIATE_TEST_SUITE_P(
    Table, TuningEditHistory,
    testing::Values(
        HistoryCase { "ScaleUndoRedo", false, "select undo redo edit", true },
        HistoryCase { "ScaleUndo", false, "select undo edit", false },
        HistoryCase { "ScaleRedoBeforeTheSelectionIsShown", false, "undo select+redo edit", true },
        HistoryCase { "ScaleEditBeforeTheRedoIsShown", false, "select undo redo+edit", true },
        HistoryCase { "OctaveUndoRedo", true, "select undo redo edit", true },
        HistoryCase { "OctaveUndo", true, "select undo edit", false },
        HistoryCase { "OctaveRedoBeforeTheSelectionIsShown", true, "undo select+redo edit", true },
        HistoryCase { "OctaveEditBeforeTheRedoIsShown", true, "select undo redo+edit", true }),
    [](const testing::TestParamInfo<HistoryCase>& info) { return std::string(info.param.name); });

// With the tab shown, the instrument hears the selected tuning only: undo
// and redo of another one's edit hand none of that one's notes over.
TEST_F(TuningEditPage, UndoAndRedoOfAnotherTuningSendOnlyTheSelectedOne)
{
    auto& p = makePage();
    showTab(1);
    for (const bool octave : { false, true })
    {
        SCOPED_TRACE(octave ? "octave" : "scale");
        click(octave ? p.getOctaveButton(0) : p.getScaleButton(0));
        testsupport::pumpMessages(30);
        type(p.getCentSlider(1), "30");
        testsupport::pumpMessages(30);
        click(octave ? p.getOctaveButton(1) : p.getScaleButton(1));
        testsupport::pumpMessages(30);
        // Only hand-overs made after the second tuning is selected count.
        handOvers = {};

        // The undo and the redo act on the first tuning's edit while the second tuning is
        // selected.
        ASSERT_TRUE(undoManager().undo());
        testsupport::pumpMessages(30);
        ASSERT_TRUE(undoManager().redo());
        testsupport::pumpMessages(30);

        juce::StringArray sentScales, sentOctaves;
        for (const auto& sent : handOvers.scales)
            sentScales.add(sent.hash);
        for (const auto& sent : handOvers.octaves)
            sentOctaves.add(sent.hash);
        const auto& sent = octave ? sentOctaves : sentScales;
        // The second tuning is the selected one, so every hand-over must carry its hash.
        const auto& selectedHash = octave ? library().getTuneOctData(1).hash : library().getTuneScaleData(1).hash;
        EXPECT_FALSE(sent.isEmpty()) << "the reloaded tuning is sent";
        for (const auto& hash : sent)
            EXPECT_EQ(hash, selectedHash);
        // No tuning of the other kind is sent either.
        EXPECT_TRUE((octave ? sentScales : sentOctaves).isEmpty());
    }
}
