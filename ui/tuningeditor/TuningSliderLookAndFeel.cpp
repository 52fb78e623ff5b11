/*
 * A look and feel for the tuning sliders that controls layout and the value box. For the box-only
 * styles, getSliderLayout spreads the text box over the whole component. The drag region is a
 * fixed strip at the top, and only LinearBar instead uses the component inset by a pixel.
 * createSliderTextBox builds each value box as a SliderValueBox styled from the slider's colours.
 * getLabelFont then keeps the font set on that box.
 */
#include "ui/tuningeditor/TuningSliderLookAndFeel.h"

#include "ui/FontLibrary.h"

namespace TuningEditor
{
namespace
{
// The value box. Wheel events over it reach the slider once, as its mouse
// listener, and are not passed on to the parent a second time.
class SliderValueBox : public juce::Label
{
public:
    // Left empty so a wheel event over the box is not sent on to the parent as well.
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
    {
        // The box is left out of the accessibility tree.
        return createIgnoredAccessibilityHandler(*this);
    }
};

// The alpha of the text editor background in box-only styles, so the editor is drawn partly
// see-through.
constexpr juce::uint8 boxOnlyEditorAlpha = 0xb2;
} // namespace

bool SliderLookAndFeel::isBoxOnlyStyle(juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearVertical || style == juce::Slider::LinearBar
           || style == juce::Slider::LinearBarVertical;
}

juce::Slider::SliderLayout SliderLookAndFeel::getSliderLayout(juce::Slider& slider)
{
    const auto style = slider.getSliderStyle();
    if (! isBoxOnlyStyle(style))
        return DefaultLookAndFeel::getSliderLayout(slider);

    juce::Slider::SliderLayout layout;
    const auto bounds = slider.getLocalBounds();
    if (slider.getTextBoxPosition() != juce::Slider::NoTextBox)
        layout.textBoxBounds = bounds;
    if (style == juce::Slider::LinearBar)
        layout.sliderBounds = bounds.reduced(1);
    else
        layout.sliderBounds = { 0, 0, bounds.getWidth(), verticalRegionLength };
    return layout;
}

juce::Label* SliderLookAndFeel::createSliderTextBox(juce::Slider& slider)
{
    auto* box = new SliderValueBox();
    const bool boxOnly = isBoxOnlyStyle(slider.getSliderStyle());
    box->setJustificationType(juce::Justification::centredRight);
    // These arguments mean editing starts on a double click and losing focus discards the edit.
    // The Slider subclass changes this once its editability has been set.
    box->setEditable(false, true, true);
    box->setColour(juce::Label::textColourId, slider.findColour(juce::Slider::textBoxTextColourId));
    box->setColour(juce::Label::backgroundColourId,
                   boxOnly ? juce::Colours::transparentBlack
                           : slider.findColour(juce::Slider::textBoxBackgroundColourId));
    box->setColour(juce::Label::outlineColourId, slider.findColour(juce::Slider::textBoxOutlineColourId));
    box->setColour(juce::TextEditor::textColourId, slider.findColour(juce::Slider::textBoxTextColourId));
    box->setColour(juce::TextEditor::backgroundColourId,
                   slider.findColour(juce::Slider::textBoxBackgroundColourId)
                       .withAlpha(boxOnly ? boxOnlyEditorAlpha : (juce::uint8) 0xff));
    box->setColour(juce::TextEditor::outlineColourId, slider.findColour(juce::Slider::textBoxOutlineColourId));
    box->setColour(juce::TextEditor::highlightColourId, slider.findColour(juce::Slider::textBoxHighlightColourId));
    box->setFont(ui::FontLibrary::getInstance()->getFont("TuningSliderCent"));
    return box;
}

juce::Font SliderLookAndFeel::getLabelFont(juce::Label& label)
{
    // The label's own font is returned, so the font set when the box is made survives instead of
    // being replaced by a look-and-feel default.
    return label.getFont();
}
} // namespace TuningEditor
