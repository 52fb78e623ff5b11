#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// An image button that writes its text over its image, centred, with an
// ellipsis when it does not fit. Font "ImageTextButton" of the registry and
// white text unless the owner sets others.
class ImageTextButton : public juce::ImageButton
{
public:
    explicit ImageTextButton(const juce::String& componentName);

    void setTextFont(const juce::Font& font);
    const juce::Font& getTextFont() const noexcept { return textFont; }

    void setTextColour(juce::Colour colour);
    juce::Colour getTextColour() const noexcept { return textColour; }

    void paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Font textFont;
    juce::Colour textColour { 0xffffffff };
};
} // namespace ui
