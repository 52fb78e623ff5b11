#include "ui/programlist/ProgramNameDisplayComponent.h"

#include "ui/FontLibrary.h"

void ProgramNameDisplayComponent::setText(const juce::String& line1, const juce::String& line2)
{
    firstLine = padForDisplay(line1);
    secondLine = padForDisplay(line2);
    repaint();
}

juce::String ProgramNameDisplayComponent::padForDisplay(const juce::String& line)
{
    const int padding = (int) (8.0 - 0.5 * (double) line.length());
    if (padding > 0)
        return juce::String::repeatedString(" ", padding) + line;
    return line;
}

void ProgramNameDisplayComponent::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xffffffff));
    g.setFont(ui::FontLibrary::getInstance()->getFont("HeaderProgDisplay"));
    g.drawText(firstLine, juce::Rectangle<int>(0, 0, 192, 18), juce::Justification::centred, false);
    g.drawText(secondLine, juce::Rectangle<int>(0, 18, 192, 18), juce::Justification::centred, false);
}
