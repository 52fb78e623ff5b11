/*
 * An ImageButton that draws its button text over its image, using a font and colour it stores;
 * setting either one repaints the button at once.
 */
#include "ui/ImageTextButton.h"

#include "ui/FontLibrary.h"

namespace ui
{
ImageTextButton::ImageTextButton(const juce::String& componentName)
    : juce::ImageButton(componentName), textFont(FontLibrary::getInstance()->getFont("ImageTextButton"))
{
}

void ImageTextButton::setTextFont(const juce::Font& font)
{
    textFont = font;
    repaint();
}

void ImageTextButton::setTextColour(juce::Colour colour)
{
    textColour = colour;
    repaint();
}

void ImageTextButton::paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The base image is painted first so that the text lands on top of it.
    juce::ImageButton::paintButton(g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    g.setFont(textFont);
    g.setColour(textColour);
    g.drawText(getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}
} // namespace ui
