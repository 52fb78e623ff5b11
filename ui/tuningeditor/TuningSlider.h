#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/tuningeditor/TuningSliderLookAndFeel.h"
#include "ui/tuningeditor/TuningSliderText.h"

namespace TuningEditor
{
// The note and cent slider of the tuning editor: the framework slider with
// note-name texts in the vertical bar style, checked typed entry, a value
// box covering the slider in the linear vertical and bar styles, a fixed
// 200-pixel drag region (so that 250 pixels of drag span the range), and a
// mouse wheel that moves the vertical styles by exactly one interval.
//
// Every drag start (mouse, wheel or typed value) records the value at that
// moment, so a listener can tell at drag end whether the edit moved it.
// Wheel events and typed values that differ from the value send
// drag-started and drag-ended around their change; the wheel sends them even
// when the value cannot move.
class Slider : public juce::Slider
{
public:
    Slider();
    ~Slider() override;

    // Note text mode of the vertical bar style (NoteTextMode).
    void setNoteTextMode(int mode);
    int getNoteTextMode() const noexcept { return noteTextMode; }

    // While off, mouse presses, drags and the wheel do nothing (the wheel
    // goes on to the parent). Typing is not affected.
    void setMouseEditingEnabled(bool enabled) noexcept { mouseEditingEnabled = enabled; }
    bool isMouseEditingEnabled() const noexcept { return mouseEditingEnabled; }

    // The value when the last drag, wheel step or typed edit began.
    double getValueAtMouseDown() const noexcept { return valueAtMouseDown; }

    // Makes the value box editable on a single click (keeping an edit when
    // it loses focus) while the flag is set and the slider is enabled, and
    // not editable otherwise, whatever it was before.
    void setTextBoxIsEditable(bool shouldBeEditable);

    juce::String getTextFromValue(double value) override;
    // Checks the typed text first: a refused text gives the current value,
    // so nothing changes and the box shows the value again.
    double getValueFromText(const juce::String& text) override;
    virtual juce::String getTextFromNoteValue(double value);
    virtual double getValueFromNoteText(const juce::String& text);

    void startedDragging() override;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint(juce::Graphics&) override;
    void enablementChanged() override;
    void childrenChanged() override;
    // The framework rebuilds the value box on these, editable on a double
    // click only; once setTextBoxIsEditable was called, the box gets the
    // editability it gave again (a single click for an editable box).
    void colourChanged() override;
    void lookAndFeelChanged() override;

    // The value box, when there is one.
    juce::Label* getValueBox() const;

private:
    TypedTextKind typedTextKind() const;
    void applyValueBoxEditability();

    juce::SharedResourcePointer<SliderLookAndFeel> lookAndFeel;
    int noteTextMode = noteNumberText;
    bool mouseEditingEnabled = true;
    bool editabilityWasSet = false;
    bool dragStartedByMouse = false;
    double valueAtMouseDown = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Slider)
};
} // namespace TuningEditor
