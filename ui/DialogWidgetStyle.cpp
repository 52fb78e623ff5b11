/*
 * Applies the shared dialog styles straight to the widget passed in; each call sets the same font,
 * justification, editing and colour values again, so repeated calls give the same result.
 */
#include "ui/DialogWidgetStyle.h"

#include "ui/FontLibrary.h"

namespace ui
{
void styleDialogLabel(juce::Label& label)
{
    label.setFont(FontLibrary::getInstance()->makeFont(15.0f));
    label.setJustificationType(juce::Justification::centredLeft);
    label.setEditable(false, false, false);
    label.setColour(juce::TextEditor::textColourId, juce::Colours::black);
    // With alpha zero, the label's editor paints no background of its own.
    label.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00000000));
}

void styleDialogList(juce::ComboBox& list)
{
    list.setEditableText(false);
    list.setJustificationType(juce::Justification::centredLeft);
    list.setTextWhenNothingSelected({});
    list.setTextWhenNoChoicesAvailable(juce::translate("(no choices)"));
}
} // namespace ui
