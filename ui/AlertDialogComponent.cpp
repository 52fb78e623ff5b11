/*
 * Builds an alert's content from a read-only text editor showing the message and three buttons
 * that the component listens to. The kind decides the buttons' labels and which of them are
 * hidden. The constructor sizes the editor and the component to the laid-out text. resized then
 * puts the visible buttons in a row below the text, placed by kind. A click closes the enclosing
 * dialog with 1, 2 or 0. showAlert runs an OK alert under a title inside a modal-dialog bracket.
 */
#include "ui/AlertDialogComponent.h"

#include "ui/CDWXResource.h"
#include "ui/ModalDialogState.h"
#include "ui/ProgramDialog.h"

namespace
{
constexpr int margin = 16;
constexpr int buttonWidth = 88;
constexpr int buttonHeight = 24;
// The 41 in the constructor's height is this gap plus a 16-pixel margin under the buttons: 25 +
// 16.
constexpr int gapBelowText = 25;
} // namespace

AlertDialogComponent::AlertDialogComponent(int kindToShow, const juce::String& messageToShow)
    : kind(kindToShow), message(messageToShow)
{
    addAndMakeVisible(messageEditor);
    messageEditor.setMultiLine(true, true);
    messageEditor.setReadOnly(true);
    messageEditor.setScrollbarsShown(false);
    messageEditor.setCaretVisible(false);
    messageEditor.setPopupMenuEnabled(false);
    // The transparent background and shadow let the white fill from paint show through, so the
    // message reads as plain text.
    messageEditor.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00ffffff));
    messageEditor.setColour(juce::TextEditor::shadowColourId, juce::Colour(0x00000000));
    messageEditor.setBounds(margin, margin, 384, 56);

    for (auto* button : { &button1, &button2, &button3 })
    {
        addAndMakeVisible(*button);
        button->addListener(this);
    }
    // These positions are only provisional; resized moves every button to the row below the text.
    // Button 3 gets only a size here, because its x depends on the component's width.
    button1.setBounds(16, 88, buttonWidth, buttonHeight);
    button2.setBounds(120, 88, buttonWidth, buttonHeight);
    button3.setSize(buttonWidth, buttonHeight);

    // The look and feel is declared before the editor and the buttons, so it is destroyed after
    // them; the destructor detaches them anyway.
    messageEditor.setLookAndFeel(&lookAndFeel);
    for (auto* button : { &button1, &button2, &button3 })
        button->setLookAndFeel(&lookAndFeel);
    messageEditor.setText(message, false);

    // Any kind value other than the two named ones gives OK alone. okCancelKind hides button 2, so
    // only buttons 1 and 3 are shown.
    switch (kind)
    {
        case okCancelKind:
            button1.setButtonText(CDWXResource::getString("CommonOK"));
            button3.setButtonText(CDWXResource::getString("CommonCancel"));
            button2.setVisible(false);
            break;
        case yesNoCancelKind:
            button1.setButtonText(CDWXResource::getString("CommonYes"));
            button2.setButtonText(CDWXResource::getString("CommonNo"));
            button3.setButtonText(CDWXResource::getString("CommonCancel"));
            break;
        default:
            button1.setButtonText(CDWXResource::getString("CommonOK"));
            button2.setVisible(false);
            button3.setVisible(false);
            break;
    }

    // The editor lays the text out at its width; the dialog grows to show all
    // of it. The editor's border is added, or it would cut off the last
    // line's descenders.
    const int textHeight = messageEditor.getTextHeight();
    // For a message whose text is 40 pixels high, the component becomes 16 + 40 + 24 + 41 = 121
    // pixels high.
    messageEditor.setSize(messageEditor.getWidth(), textHeight + messageEditor.getBorder().getTopAndBottom());
    setSize(width, margin + textHeight + buttonHeight + 41);
}

AlertDialogComponent::~AlertDialogComponent()
{
    messageEditor.setLookAndFeel(nullptr);
    for (auto* button : { &button1, &button2, &button3 })
        button->setLookAndFeel(nullptr);
}

juce::TextButton& AlertDialogComponent::getButton(int number) noexcept
{
    // Any number other than 1 or 2 gives button 3.
    return number == 1 ? button1 : (number == 2 ? button2 : button3);
}

void AlertDialogComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xffffffff));
}

void AlertDialogComponent::resized()
{
    // Button 3's x is set from the width first (420 - 104 = 316), then moved by kind below.
    button3.setBounds(getWidth() - 104, 88, buttonWidth, buttonHeight);

    // With 40 pixels of text, the buttons' top is 16 + 40 + 25 = 81.
    const int buttonTop = margin + messageEditor.getTextHeight() + gapBelowText;
    for (auto* button : { &button1, &button2, &button3 })
        button->setTopLeftPosition(button->getX(), buttonTop);

    const int textRight = messageEditor.getRight();
    // The text's right edge is 16 + 384 = 400. With OK and Cancel, OK sits at 312 and Cancel at
    // 208, leaving a 16-pixel gap. With Yes, No and Cancel, Yes and No stay on the left and Cancel
    // goes to the right at 312.
    switch (kind)
    {
        case yesNoCancelKind:
            button1.setTopLeftPosition(16, buttonTop);
            button2.setTopLeftPosition(120, buttonTop);
            button3.setTopLeftPosition(textRight - buttonWidth, buttonTop);
            break;
        case okCancelKind:
            button1.setTopLeftPosition(textRight - buttonWidth, buttonTop);
            button3.setTopLeftPosition(textRight - 192, buttonTop);
            break;
        case okKind:
            button1.setTopLeftPosition(textRight - buttonWidth, buttonTop);
            break;
        default:
            break;
    }
}

void AlertDialogComponent::buttonClicked(juce::Button* button)
{
    if (button == &button1)
        ui::closeEnclosingDialog(*this, 1);
    else if (button == &button2)
        ui::closeEnclosingDialog(*this, 2);
    else if (button == &button3)
        ui::closeEnclosingDialog(*this, 0);
}

void showAlert(const juce::String& title, const juce::String& message)
{
    // When another dialog already holds the modal state, the function returns at once and nothing
    // is shown.
    ui::ScopedModalDialog modal;
    if (modal.anotherDialogIsOpen())
        return;

    // The component lives on the stack; this is sound because runProgramDialog returns only once
    // the dialog has closed.
    AlertDialogComponent alert(AlertDialogComponent::okKind, message);
    ui::runProgramDialog(alert, title);
}
