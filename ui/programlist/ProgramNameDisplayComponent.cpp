/*
 * Shows a program name as two lines: setText pads each line with leading spaces, keeps both and
 * repaints, and paint draws them one above the other in white with the library's
 * "HeaderProgDisplay" font.
 */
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
    // Half a space per character is taken off 8, and the cast truncates toward zero: 6 characters
    // give 5 spaces, 5 give 7.5 and so 7, and 16 or more give none.
    const int spaces = (int) (8.0 - 0.5 * line.length());
    return spaces > 0 ? juce::String::repeatedString(" ", spaces) + line : line;
}

void ProgramNameDisplayComponent::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::white);
    g.setFont(ui::FontLibrary::getInstance()->getFont("HeaderProgDisplay"));
    // Two rows of 18 pixels in a 192-pixel-wide area; the false turns off ellipses, so text too
    // wide is not shortened with dots.
    g.drawText(firstLine, 0, 0, 192, 18, juce::Justification::centred, false);
    g.drawText(secondLine, 0, 18, 192, 18, juce::Justification::centred, false);
}
