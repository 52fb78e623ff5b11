#pragma once

#include "ui/DefaultLookAndFeel.h"

namespace TuningEditor
{
// How the tuning sliders are laid out and what their value boxes look like.
// In the linear vertical and both bar styles the value box covers the whole
// slider; the vertical styles measure drags against a fixed 200-pixel
// region, whatever their size.
class SliderLookAndFeel : public x58316_ui::DefaultLookAndFeel
{
public:
    static constexpr int verticalRegionLength = 200;

    juce::Slider::SliderLayout getSliderLayout(juce::Slider&) override;
    juce::Label* createSliderTextBox(juce::Slider&) override;
    juce::Font getLabelFont(juce::Label&) override;

    // Whether the style shows only its value box.
    static bool isBoxOnlyStyle(juce::Slider::SliderStyle style);
};
} // namespace TuningEditor
