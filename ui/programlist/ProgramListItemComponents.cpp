/*
 * Builds the program table's editor cells: a name label, a scale-set combo box with its own look
 * and feel, and a wrapper that owns both and shows one at a time. The label and the box hand
 * presses, drags and releases to the wrapper, which passes them on to its own listeners with
 * itself as the item, so a listener finds the row from the wrapper alone. The wrapper copies its
 * row and selection into both editors and colours their text to match.
 */
#include "ui/programlist/ProgramListItemComponents.h"

#include "ui/FontLibrary.h"

namespace
{
// Picks the selected or unselected text colour for the label and the box of a cell.
juce::Colour textColourFor(bool selected)
{
    return juce::Colour(selected ? programListItemColours::selected : programListItemColours::unselected);
}
} // namespace

ProgramListItemLabel::ProgramListItemLabel()
{
    setColour(juce::Label::textColourId, juce::Colour(programListItemColours::created));
    setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    setColour(juce::Label::outlineColourId, juce::Colours::transparentBlack);
    // Editing starts on double click, never on single click; the third argument makes losing focus
    // discard the typed text.
    setEditable(false, true, true);
}

void ProgramListItemLabel::mouseDown(const juce::MouseEvent& event)
{
    // The press is not passed to juce::Label, but double clicks still reach the base class, which
    // is what opens the text editor.
    relayMouseDown(this, event);
}

void ProgramListItemLabel::mouseDrag(const juce::MouseEvent& event)
{
    relayMouseDrag(this, event);
}

void ProgramListItemLabel::mouseUp(const juce::MouseEvent& event)
{
    relayMouseUp(this, event);
}

void ProgramListItemLabel::editorShown(juce::TextEditor* editor)
{
    if (editor == nullptr)
        return;
    // setColour alone leaves text already in the editor in its old colour, so the existing text is
    // also recoloured white.
    editor->setColour(juce::TextEditor::textColourId, juce::Colours::white);
    editor->applyColourToAllText(juce::Colours::white);
    editor->setColour(juce::TextEditor::highlightColourId, juce::Colour(programListItemColours::editorHighlight));
    editor->setColour(juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    editor->setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor->setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor->setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor->setColour(juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
}

void ProgramListItemLabel::editorAboutToBeHidden(juce::TextEditor*) {}

ProgramListItemComboBoxLookAndFeel::ProgramListItemComboBoxLookAndFeel()
{
    setColour(juce::PopupMenu::backgroundColourId, juce::Colours::white);
    setColour(juce::PopupMenu::textColourId, juce::Colours::black);
    setColour(juce::PopupMenu::headerTextColourId, juce::Colours::black);
    setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colours::lightgrey);
    setColour(juce::PopupMenu::highlightedTextColourId, juce::Colours::black);

    // The box's own colours live here, not on the box: each colour set on a
    // box makes its text label anew, and every visible row has a box.
    setColour(juce::ComboBox::textColourId, juce::Colour(programListItemColours::created));
    setColour(juce::ComboBox::arrowColourId, juce::Colours::lightgrey);
    setColour(juce::ComboBox::buttonColourId, juce::Colours::transparentBlack);
    setColour(juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    setColour(juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
}

juce::Font ProgramListItemComboBoxLookAndFeel::getComboBoxFont(juce::ComboBox&)
{
    return ui::FontLibrary::getInstance()->getFont("ProgramListScaleSet");
}

juce::Font ProgramListItemComboBoxLookAndFeel::getPopupMenuFont()
{
    return ui::FontLibrary::getInstance()->getFont("ProgramListScaleSet");
}

ProgramListItemComboBox::ProgramListItemComboBox() : lookAndFeel(std::make_unique<ProgramListItemComboBoxLookAndFeel>())
{
    setEditableText(false);
    setEnabled(true);
    setLookAndFeel(lookAndFeel.get());
}

ProgramListItemComboBox::~ProgramListItemComboBox()
{
    // The look and feel is a member that is destroyed before the ComboBox base, so the box must
    // stop pointing at it here, before the unique pointer frees it.
    setLookAndFeel(nullptr);
}

void ProgramListItemComboBox::mouseDown(const juce::MouseEvent& event)
{
    relayMouseDown(this, event);
}

void ProgramListItemComboBox::mouseDrag(const juce::MouseEvent& event)
{
    relayMouseDrag(this, event);
}

void ProgramListItemComboBox::mouseUp(const juce::MouseEvent& event)
{
    relayMouseUp(this, event);
}

void ProgramListItemComboBox::mouseDoubleClick(const juce::MouseEvent& event)
{
    // Only a double click reaches the combo box's own press handling, which opens the list; single
    // presses go to the gesture listeners alone.
    juce::ComboBox::mouseDown(event);
}

ProgramListItemComponentWrapper::ProgramListItemComponentWrapper(int rowHeight)
{
    label.setSize(220, rowHeight);
    comboBox.setSize(220, rowHeight);
    setSize(220, rowHeight);
    // The wrapper hears both editors for its whole life, so whichever editor is shown relays its
    // gestures through the wrapper.
    label.addItemMouseListener(this);
    comboBox.addItemMouseListener(this);
}

void ProgramListItemComponentWrapper::setRowAndSelection(int newRow, bool isSelected)
{
    // The view's labelTextChanged and comboBoxChanged read the row from the editor itself, so the
    // same row and selection are stored in the cell and in both editors.
    row = label.row = comboBox.row = newRow;
    selected = label.selected = comboBox.selected = isSelected;
    label.setColour(juce::Label::textColourId, textColourFor(isSelected));
    comboBox.setColour(juce::ComboBox::textColourId, textColourFor(isSelected));
}

void ProgramListItemComponentWrapper::showOnly(juce::Component& editor, int kind)
{
    // A refresh mostly finds the editor shown already. Taking it out and in
    // again is not free: the combo box makes its text box anew for its new
    // parent, and each child taken out of a window on the screen asks the
    // display server whether the window is minimised.
    if (getNumChildComponents() != 1 || getChildComponent(0) != &editor || !editor.isVisible())
    {
        removeAllChildren();
        addAndMakeVisible(editor);
    }
    cellKind = kind;
}
