/*
 * Exercises the tuning editor's slider through its public JUCE interface: typed text in the value
 * box, mouse drags, wheel turns, and the box's layout and painting. Each test builds a fresh
 * slider with configure and drives it by calling its mouse handlers directly with hand-made
 * events. It then checks the value, the box text and the listener events a Recorder collects.
 * configure writes the global selected tuning index, so TearDown restores it after every test;
 * fonts are registered in SetUp and forgotten in TearDown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ApplicationFontsForTests.h"
#include "data/TuningEditState.h"
#include "ui/FontLibrary.h"
#include "ui/tuningeditor/TuningSlider.h"

namespace
{
// Logs each listener callback as a string in arrival order, so a whole gesture such as start, one
// value change and end can be compared as one vector. The value is cast to int, which suits the
// whole-number intervals used here.
struct Recorder : juce::Slider::Listener
{
    void sliderValueChanged(juce::Slider* s) override { events.push_back("value " + std::to_string((int) s->getValue())); }
    void sliderDragStarted(juce::Slider*) override { events.push_back("start"); }
    void sliderDragEnded(juce::Slider*) override { events.push_back("end"); }
    std::vector<std::string> events;
};

// Stands in as a parent and counts the wheel events the slider passes up instead of using.
struct WheelCatcher : juce::Component
{
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    int wheels = 0;
};

enum class Kind
{
    scaleNote,
    octaveNote,
    cent
};

class TuningSliderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::registerApplicationFontsAfresh();
    }

    void TearDown() override
    {
        // configure changes this global for each slider, so it is put back here to keep one test's
        // tuning choice from reaching the next.
        x58316_data::selectedTuningIndex = x58316_data::firstUserScaleTuningIndex;
        testsupport::forgetApplicationFonts();
    }

    // A slider set up as the tuning editor sets up its note and cent sliders.
    static void configure(TuningEditor::Slider& slider, Kind kind)
    {
        // Cent sliders keep the plain vertical style and show numbers. Note sliders use the
        // vertical bar style, the one the box-text test shows turning values into note names.
        if (kind == Kind::cent)
        {
            slider.setSliderStyle(juce::Slider::LinearVertical);
            slider.setRange(-50.0, 49.0, 1.0);
        }
        else
        {
            slider.setSliderStyle(juce::Slider::LinearBarVertical);
            slider.setNoteTextMode(kind == Kind::octaveNote ? TuningEditor::octaveOffsetText
                                                            : TuningEditor::noteNumberText);
            if (kind == Kind::octaveNote)
                slider.setRange(-12.0, 23.0, 1.0);
            else
                slider.setRange(0.0, 127.0, 1.0);
        }
        // The global is set for each kind before any value is shown: octave sliders get 0 and the
        // others 6.
        x58316_data::selectedTuningIndex = kind == Kind::octaveNote ? 0 : 6;
        slider.setTextBoxStyle(juce::Slider::TextBoxAbove, false, 80, 20);
        slider.setTextBoxIsEditable(true);
        // With snapping off, a press does not jump the value to the pointer, so a press without
        // movement leaves the value where it was.
        slider.setSliderSnapsToMousePosition(false);
        // The drag and wheel helpers press at (10, 9), inside these 38 by 18 bounds.
        slider.setBounds(0, 0, 38, 18);
    }

    // Builds an event in the component's own coordinates with the left button held plus any extra
    // modifier flags. down is the press position, and dragged is passed as the event's
    // moved-since-press flag.
    static juce::MouseEvent mouseAt(juce::Component& c, juce::Point<float> position, juce::Point<float> down,
                                    bool dragged, juce::ModifierKeys::Flags extra = juce::ModifierKeys::noModifiers)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(source, position,
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | extra), 1.0f, 0.0f,
                                0.0f, 0.0f, 0.0f, &c, &c, now, down, now, 1, dragged);
    }

    // Sends press, move and release straight to the slider's handlers. A positive upwards moves
    // the pointer to a smaller y, so 250 ends at y = -241, well outside the bounds.
    static void drag(TuningEditor::Slider& slider, float upwards, juce::ModifierKeys::Flags extra = {})
    {
        const juce::Point<float> start { 10.0f, 9.0f };
        const juce::Point<float> end { 10.0f, 9.0f - upwards };
        slider.mouseDown(mouseAt(slider, start, start, false, extra));
        slider.mouseDrag(mouseAt(slider, end, start, true, extra));
        slider.mouseUp(mouseAt(slider, end, start, true, extra));
    }

    static void wheel(TuningEditor::Slider& slider, float deltaY)
    {
        // No button is down while the wheel turns.
        const juce::Point<float> at { 10.0f, 9.0f };
        const auto now = juce::Time::getCurrentTime();
        // Besides having no buttons, the event has a click count of zero; a positive deltaY is an
        // upward turn.
        const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys(),
                                     0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &slider, &slider, now, at, now, 0, false);
        slider.mouseWheelMove(event, { 0.0f, deltaY, false, false, false });
    }

    static juce::String boxText(TuningEditor::Slider& slider) { return slider.getValueBox()->getText(); }
};
} // namespace

// Each case types into the box of a fresh slider. Accepted text sets the value, clamped to the
// range, and reaches listeners as one whole gesture. Refused text leaves the value, the box text
// and the listeners untouched.
TEST_F(TuningSliderTest, TypedEntryIsCheckedThenReadInEachMode)
{
    struct Case
    {
        Kind kind;
        double start;
        const char* typed;
        double expected; // the start value when the text is refused
    };
    // Note text is read without regard to case, and a missing octave counts as octave 0, so "C"
    // gives 12. "A9" would be 129 and is clamped to 127. In octave mode a sign picks the octave:
    // "+a" is 12 + 9 = 21. Cent text "99" is clamped to 49, and a lone "-" reads as 0.
    const Case cases[] = {
        // user scale note sliders
        { Kind::scaleNote, 50, "c#4", 61 },  { Kind::scaleNote, 50, "C4", 60 },   { Kind::scaleNote, 50, "C", 12 },
        { Kind::scaleNote, 50, "C-1", 0 },   { Kind::scaleNote, 50, "A9", 127 },  { Kind::scaleNote, 50, " d3", 50 },
        { Kind::scaleNote, 50, "C#-1", 50 }, { Kind::scaleNote, 50, "C 4", 50 },  { Kind::scaleNote, 50, "60", 50 },
        // user octave note sliders
        { Kind::octaveNote, 5, "+C", 12 },   { Kind::octaveNote, 5, "-C", -12 },  { Kind::octaveNote, 5, "B", 11 },
        { Kind::octaveNote, 5, "Cb", 0 },    { Kind::octaveNote, 5, "+", 0 },     { Kind::octaveNote, 5, "C#", 5 },
        { Kind::octaveNote, 5, "C+", 5 },    { Kind::octaveNote, 5, "+a", 21 },
        // cent sliders
        { Kind::cent, 10, "-50", -50 },      { Kind::cent, 10, "49", 49 },        { Kind::cent, 10, "-", 0 },
        { Kind::cent, 10, "99", 49 },        { Kind::cent, 10, "+5", 10 },        { Kind::cent, 10, "5.5", 10 },
        { Kind::cent, 10, "1234", 10 },      { Kind::cent, 10, "", 10 },          { Kind::cent, 10, "C", 10 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "typed \"" << c.typed << "\" kind " << (int) c.kind);
        TuningEditor::Slider slider;
        configure(slider, c.kind);
        slider.setValue(c.start, juce::dontSendNotification);
        const auto before = boxText(slider);
        Recorder recorder;
        slider.addListener(&recorder);

        // The synchronous notification makes the box report its text before setText returns, so
        // the checks below see the result at once.
        slider.getValueBox()->setText(c.typed, juce::sendNotificationSync);

        EXPECT_EQ(slider.getValue(), c.expected);
        // Whether the text is accepted or refused, the box is rewritten from the value, so a typed
        // "c#4" comes back formatted by getTextFromValue.
        EXPECT_EQ(boxText(slider), slider.getTextFromValue(c.expected)) << "the box shows the value again";
        if (c.expected == c.start && juce::String(c.typed) != "99")
            EXPECT_TRUE(recorder.events.empty());
        // An accepted entry is wrapped as start, one value change and end. valueAtMouseDown keeps
        // the value from before the typing, as it would for a drag.
        if (c.expected != c.start)
        {
            EXPECT_EQ(recorder.events, (std::vector<std::string> { "start", "value " + std::to_string((int) c.expected), "end" }));
            EXPECT_EQ(slider.getValueAtMouseDown(), c.start) << "the edit's start value is recorded";
        }
        if (c.expected == c.start)
            EXPECT_EQ(boxText(slider), before);
    }
}

TEST_F(TuningSliderTest, TheBoxShowsNoteNamesOnlyInTheVerticalBarStyle)
{
    TuningEditor::Slider note;
    configure(note, Kind::scaleNote);
    note.setValue(61);
    EXPECT_EQ(boxText(note), "C#4");
    note.setNoteTextMode(TuningEditor::octaveOffsetText);
    note.setRange(-12.0, 23.0, 1.0);
    note.setValue(12);
    // One octave up shows a plus sign and a trailing space where a sharp would go.
    EXPECT_EQ(boxText(note), "+C ");

    TuningEditor::Slider cent;
    configure(cent, Kind::cent);
    cent.setValue(-7);
    EXPECT_EQ(boxText(cent), "-7");

    // The default style with a 0.25 interval shows a plain number with two decimals, not a note
    // name.
    TuningEditor::Slider fine;
    fine.setRange(0.0, 1.0, 0.25);
    fine.setValue(0.5);
    EXPECT_EQ(fine.getTextFromValue(fine.getValue()), "0.50");
}

TEST_F(TuningSliderTest, OneWheelEventMovesExactlyOneInterval)
{
    for (auto kind : { Kind::scaleNote, Kind::octaveNote, Kind::cent })
    {
        SCOPED_TRACE((int) kind);
        TuningEditor::Slider slider;
        configure(slider, kind);
        // Notes start at 5 and cents at 0, so one step either way stays inside every range.
        slider.setValue(kind == Kind::cent ? 0 : 5, juce::dontSendNotification);
        const double start = slider.getValue();
        Recorder recorder;
        slider.addListener(&recorder);

        wheel(slider, 5.0f); // a very large turn upwards
        EXPECT_EQ(slider.getValue(), start + 1);
        wheel(slider, -0.01f);
        EXPECT_EQ(slider.getValue(), start) << "a tiny turn still moves one interval";
        // valueAtMouseDown is taken afresh for each wheel event. After the second turn it holds
        // start + 1, the value just before that turn.
        EXPECT_EQ(slider.getValueAtMouseDown(), start + 1) << "each wheel step records its start";

        // At the maximum the wheel cannot move, but still reports a drag.
        slider.setValue(slider.getMaximum(), juce::dontSendNotification);
        recorder.events.clear();
        wheel(slider, 1.0f);
        EXPECT_EQ(slider.getValue(), slider.getMaximum());
        // With no change possible, the wheel event still gives a start and an end, with no value
        // event between them.
        EXPECT_EQ(recorder.events, (std::vector<std::string> { "start", "end" }));
    }
}

// For every kind and modifier, a 250-pixel drag up from the minimum must reach the maximum, so no
// modifier may switch to a finer or speed-based drag.
TEST_F(TuningSliderTest, A250PixelDragSpansTheRangeAbsolutelyWithOrWithoutModifiers)
{
    for (auto kind : { Kind::scaleNote, Kind::octaveNote, Kind::cent })
        for (auto modifier : { juce::ModifierKeys::noModifiers, juce::ModifierKeys::ctrlModifier,
                               juce::ModifierKeys::altModifier, juce::ModifierKeys::commandModifier })
        {
            SCOPED_TRACE(testing::Message() << "kind " << (int) kind << " modifier " << modifier);
            TuningEditor::Slider slider;
            configure(slider, kind);
            slider.setValue(slider.getMinimum(), juce::dontSendNotification);
            drag(slider, 250.0f, modifier);
            EXPECT_EQ(slider.getValue(), slider.getMaximum());

            // 100 pixels down from the maximum: 40 % of the range lower.
            drag(slider, -100.0f, modifier);
            const double range = slider.getMaximum() - slider.getMinimum();
            // For cents the range is 99, so the target is 49 - 39.6 = 9.4. The 0.51 tolerance
            // allows for rounding to a whole interval.
            EXPECT_NEAR(slider.getValue(), slider.getMaximum() - 0.4 * range, 0.51);
        }
}

TEST_F(TuningSliderTest, DragStartAndEndComeEvenWhenTheValueStays)
{
    TuningEditor::Slider slider;
    configure(slider, Kind::cent);
    slider.setValue(3, juce::dontSendNotification);
    Recorder recorder;
    slider.addListener(&recorder);

    // A press and release with no movement still give a start and an end, and no value event.
    drag(slider, 0.0f);
    EXPECT_EQ(recorder.events, (std::vector<std::string> { "start", "end" }));
    EXPECT_EQ(slider.getValueAtMouseDown(), 3);

    recorder.events.clear();
    drag(slider, 25.0f);
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events.front(), "start");
    EXPECT_EQ(recorder.events.back(), "end");
    EXPECT_EQ(slider.getValueAtMouseDown(), 3);
    // 25 pixels are a tenth of the 250-pixel span. On the 99-cent range that is 9.9, rounded to
    // 10, so 3 becomes 13.
    EXPECT_EQ(slider.getValue(), 3 + 10);
}

TEST_F(TuningSliderTest, WithMouseEditingOffTheMouseChangesNothingAndTheWheelGoesToTheParent)
{
    WheelCatcher parent;
    TuningEditor::Slider slider;
    // The slider needs a parent so that a wheel event it does not use has somewhere to go.
    parent.addAndMakeVisible(slider);
    configure(slider, Kind::scaleNote);
    slider.setValue(60, juce::dontSendNotification);
    slider.setMouseEditingEnabled(false);
    Recorder recorder;
    slider.addListener(&recorder);

    drag(slider, 120.0f);
    wheel(slider, 1.0f);
    EXPECT_EQ(slider.getValue(), 60);
    EXPECT_TRUE(recorder.events.empty());
    // Only the single wheel call reaches the parent; the drag adds none.
    EXPECT_EQ(parent.wheels, 1);

    // Typing is still governed by the value box alone.
    slider.getValueBox()->setText("D4", juce::sendNotificationSync);
    // "D4" is two semitones above C4, which is 60.
    EXPECT_EQ(slider.getValue(), 62);
}

TEST_F(TuningSliderTest, TheValueBoxCoversTheSliderAndBecomesSingleClickEditable)
{
    for (auto style : { juce::Slider::LinearVertical, juce::Slider::LinearBar, juce::Slider::LinearBarVertical })
    {
        TuningEditor::Slider slider;
        slider.setSliderStyle(style);
        slider.setTextBoxStyle(juce::Slider::TextBoxAbove, false, 80, 20);
        slider.setBounds(0, 0, 38, 18);
        auto* box = slider.getValueBox();
        ASSERT_NE(box, nullptr);
        // In every style the box fills the whole slider.
        EXPECT_EQ(box->getBounds(), slider.getLocalBounds()) << style;
        EXPECT_TRUE(box->isEditableOnDoubleClick());
        EXPECT_FALSE(box->isEditableOnSingleClick());
        // By default the box edits only on double click and drops unconfirmed text on focus loss.
        // setTextBoxIsEditable(true) switches it to single click and keeps the text.
        EXPECT_TRUE(box->doesLossOfFocusDiscardChanges());

        slider.setTextBoxIsEditable(true);
        EXPECT_TRUE(box->isEditableOnSingleClick());
        EXPECT_FALSE(box->doesLossOfFocusDiscardChanges());
        slider.setTextBoxIsEditable(false);
        EXPECT_FALSE(box->isEditable());

        // The slider draws no track or thumb: with a blank box without an
        // outline nothing is seen. (A colour change rebuilds the box.)
        slider.setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        // The pointer fetched before the colour change is not reused.
        box = slider.getValueBox();
        box->setText({}, juce::dontSendNotification);
        const auto shot = slider.createComponentSnapshot(slider.getLocalBounds());
        int opaque = 0;
        for (int y = 0; y < shot.getHeight(); ++y)
            for (int x = 0; x < shot.getWidth(); ++x)
                opaque += shot.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
        EXPECT_EQ(opaque, 0) << style;
    }
}
