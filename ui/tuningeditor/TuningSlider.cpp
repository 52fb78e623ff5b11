/*
 * A framework slider that adds note-name texts, checked typed entry and a custom mouse and wheel
 * scheme. Text goes out through getTextFromValue and comes back through getValueFromText. Both
 * pick the note-text helpers for the vertical bar style and plain numbers otherwise. Mouse presses
 * set dragStartedByMouse, and later drag and release events pass to the framework only when that
 * flag is set. The value box is found afresh as the first Label child each time. Its editability
 * is applied again whenever the framework rebuilds it.
 */
#include "ui/tuningeditor/TuningSlider.h"

#include <cmath>

#include "data/TuningEditState.h"

namespace TuningEditor
{
namespace
{
constexpr double wheelProportion = 0.15;
} // namespace

Slider::Slider()
{
    // The look and feel is shared between sliders; it is detached in the destructor before the
    // shared pointer lets go of it.
    setLookAndFeel(&lookAndFeel.get());
}

Slider::~Slider()
{
    setLookAndFeel(nullptr);
}

void Slider::setNoteTextMode(int mode)
{
    if (noteTextMode == mode)
        return;
    noteTextMode = mode;
    // Only the shown text is refreshed; the value and listeners are untouched.
    if (auto* box = getValueBox())
        box->setText(getTextFromValue(getValue()), juce::dontSendNotification);
}

void Slider::setTextBoxIsEditable(bool shouldBeEditable)
{
    juce::Slider::setTextBoxIsEditable(shouldBeEditable);
    editabilityWasSet = true;
    applyValueBoxEditability();
}

void Slider::applyValueBoxEditability()
{
    // A box rebuilt before the editability was ever set stays as the
    // framework builds it.
    if (!editabilityWasSet)
        return;
    if (auto* box = getValueBox())
        box->setEditable(isTextBoxEditable() && isEnabled(), false, false);
}

void Slider::colourChanged()
{
    juce::Slider::colourChanged();
    applyValueBoxEditability();
}

void Slider::lookAndFeelChanged()
{
    juce::Slider::lookAndFeelChanged();
    applyValueBoxEditability();
}

juce::Label* Slider::getValueBox() const
{
    // The first Label child is taken as the value box; with no text box there is none and the
    // result is null.
    for (auto* child : getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            return label;
    return nullptr;
}

juce::String Slider::getTextFromValue(double value)
{
    if (getSliderStyle() == LinearBarVertical)
        return getTextFromNoteValue(value);

    // Worked example: interval 0.5 gives 1 place, so 2.5 shows "2.5"; interval 1 gives 0 places
    // and the value is rounded to an integer.
    const int places = decimalPlacesForInterval(getInterval());
    const auto text = places > 0 ? juce::String(value, places) : juce::String(juce::roundToInt(value));
    return text + getTextValueSuffix();
}

juce::String Slider::getTextFromNoteValue(double value)
{
    return noteTextFromValue(value, noteTextMode);
}

TypedTextKind Slider::typedTextKind() const
{
    if (getSliderStyle() != LinearBarVertical)
        return TypedTextKind::number;
    return x58316_data::isUserOctaveSelected() ? TypedTextKind::octaveNote : TypedTextKind::scaleNote;
}

double Slider::getValueFromText(const juce::String& text)
{
    const auto trimmed = text.trimStart();
    // Returning the current value makes the framework see no change, so the refused text is
    // replaced by the value's text.
    if (trimmed.isEmpty() || ! isAcceptableTypedText(trimmed, typedTextKind()))
        return getValue();
    if (getSliderStyle() == LinearBarVertical)
        return getValueFromNoteText(trimmed);
    return juce::Slider::getValueFromText(trimmed);
}

double Slider::getValueFromNoteText(const juce::String& text)
{
    return valueFromNoteText(text, noteTextMode);
}

void Slider::startedDragging()
{
    // Called for every drag start, including the ones that ScopedDragNotification sends for the
    // wheel.
    valueAtMouseDown = getValue();
}

void Slider::mouseDown(const juce::MouseEvent& e)
{
    dragStartedByMouse = false;
    // An empty range, disabled slider or mouse editing being off all leave dragStartedByMouse
    // false. The matching drag and release events are then swallowed too.
    if (! mouseEditingEnabled || ! isEnabled() || getMaximum() <= getMinimum())
        return;
    dragStartedByMouse = true;
    juce::Slider::mouseDown(e);
}

void Slider::mouseDrag(const juce::MouseEvent& e)
{
    if (! mouseEditingEnabled || ! dragStartedByMouse)
        return;
    // A click on the value box opens its editor instead of moving the value.
    if (getSliderStyle() == LinearVertical && e.mouseWasClicked())
        if (auto* box = getValueBox(); box != nullptr && box->isEditable())
            return;
    juce::Slider::mouseDrag(e);
}

void Slider::mouseUp(const juce::MouseEvent& e)
{
    if (! dragStartedByMouse)
        return;
    dragStartedByMouse = false;
    juce::Slider::mouseUp(e);
}

void Slider::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto style = getSliderStyle();
    if (! isEnabled() || ! mouseEditingEnabled || ! isScrollWheelEnabled() || style == TwoValueHorizontal
        || style == TwoValueVertical)
    {
        Component::mouseWheelMove(e, wheel);
        return;
    }
    if (getMaximum() <= getMinimum() || e.mods.isAnyMouseButtonDown())
        return;

    // Any open text edit is dropped first, so the wheel works on the stored value.
    hideTextBox(false);
    const double value = getValue();
    // Horizontal wheel movement wins over vertical and is negated. For example, value 10 with
    // interval 1 and deltaY 0.1 moves the proportion up by 0.015, so the target is above 10 and
    // the vertical styles step to 11.
    const double amount = (wheel.deltaX != 0.0f ? -wheel.deltaX : wheel.deltaY)
                          * (wheel.isReversed ? -wheelProportion : wheelProportion);
    const double target = proportionOfLengthToValue(juce::jlimit(0.0, 1.0, valueToProportionOfLength(value) + amount));

    double step = 0.0;
    if (target != value)
    {
        const bool oneInterval = style == LinearVertical || style == LinearBarVertical;
        // The other styles move at least one interval and otherwise the full wheel distance.
        step = oneInterval ? getInterval() : juce::jmax(getInterval(), std::abs(target - value));
        if (target < value)
            step = -step;
    }

    // The drag notifications are sent even when step stays 0 because the value is at an end of the
    // range.
    const ScopedDragNotification drag(*this);
    setValue(snapValue(value + step, notDragging), juce::sendNotificationSync);
}

void Slider::paint(juce::Graphics& g)
{
    if (! SliderLookAndFeel::isBoxOnlyStyle(getSliderStyle()))
    {
        juce::Slider::paint(g);
        return;
    }
    if (getValueBox() == nullptr)
    {
        g.setColour(findColour(textBoxOutlineColourId));
        g.drawRect(getLocalBounds(), 1);
    }
}

void Slider::enablementChanged()
{
    repaint();
}

void Slider::childrenChanged()
{
    juce::Slider::childrenChanged();
    // The framework routes the mouse through the value box only for the bar
    // styles; the linear vertical style covers itself with its box as well.
    if (getSliderStyle() == LinearVertical)
        if (auto* box = getValueBox())
        {
            box->addMouseListener(this, false);
            // The cursor comes from the slider, so the box does not show a text cursor.
            box->setMouseCursor(juce::MouseCursor::ParentCursor);
        }
}
} // namespace TuningEditor
