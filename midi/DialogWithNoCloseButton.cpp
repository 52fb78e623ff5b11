#include "midi/DialogWithNoCloseButton.h"

namespace midi
{
DialogWithNoCloseButton::DialogWithNoCloseButton(const juce::String& title, juce::Colour backgroundColour)
    : juce::DocumentWindow(title, backgroundColour, 0, true)
{
}

DialogWithNoCloseButton::~DialogWithNoCloseButton() = default;
} // namespace midi
