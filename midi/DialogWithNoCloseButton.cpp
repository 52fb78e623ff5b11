/*
 * A document window with no title-bar buttons that, while modal, answers input aimed at the
 * windows it blocks by bringing the modal window forward.
 */
#include "midi/DialogWithNoCloseButton.h"

#include "ui/AskingWindow.h"

namespace midi
{
DialogWithNoCloseButton::DialogWithNoCloseButton(const juce::String& title, juce::Colour backgroundColour)
    : juce::DocumentWindow(title, backgroundColour, 0, true)
{
}

DialogWithNoCloseButton::~DialogWithNoCloseButton() = default;

void DialogWithNoCloseButton::inputAttemptWhenModal()
{
    ui::bringModalWindowForward();
}
} // namespace midi
