#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "ui/programlist/ProgramListItemMouseListener.h"

// The colours of the editor cells.
namespace programListItemColours
{
constexpr juce::uint32 created = 0xff808080;
constexpr juce::uint32 selected = 0xffffffff;
constexpr juce::uint32 unselected = 0xffd3d3d3;
constexpr juce::uint32 editorHighlight = 0xff555555;
} // namespace programListItemColours

// The name editor of a cell: a label edited by double click. Its clicks and
// drags go to its gesture listeners only (the table component selects the
// row for it).
class ProgramListItemLabel : public juce::Label, public ProgramListItemMouseListenerHolder
{
public:
    ProgramListItemLabel();

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;

    int row = 0;
    bool selected = false;

protected:
    void editorShown(juce::TextEditor*) override;
    void editorAboutToBeHidden(juce::TextEditor*) override;
};

// The font of the scale-set list: "ProgramListScaleSet" of the font registry.
class ProgramListItemComboBoxLookAndFeel : public juce::LookAndFeel_V3
{
public:
    ProgramListItemComboBoxLookAndFeel();
    juce::Font getComboBoxFont(juce::ComboBox&) override;
    juce::Font getPopupMenuFont() override;
};

// The scale-set chooser of a cell. A single click selects the row (through
// the gesture listeners); a double click opens the list. Focus changes do
// not repaint it.
class ProgramListItemComboBox : public juce::ComboBox, public ProgramListItemMouseListenerHolder
{
public:
    ProgramListItemComboBox();
    ~ProgramListItemComboBox() override;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseDoubleClick(const juce::MouseEvent&) override;
    void focusGained(FocusChangeType) override {}
    void focusLost(FocusChangeType) override {}

    int row = 0;
    bool selected = false;

private:
    std::unique_ptr<ProgramListItemComboBoxLookAndFeel> lookAndFeel;
};

// One editor cell of the program table: shows either the name label
// (cellKind 0) or the scale-set combo box (cellKind 1) of its row, and
// passes the gestures of both on to its own listeners with itself as the
// item.
class ProgramListItemComponentWrapper : public juce::Component,
                                        public ProgramListItemMouseListener,
                                        public ProgramListItemMouseListenerHolder
{
public:
    static constexpr int nameKind = 0;
    static constexpr int scaleSetKind = 1;

    // h: the row height the cell is made for.
    explicit ProgramListItemComponentWrapper(int rowHeight);

    void itemMouseDown(juce::Component*, const juce::MouseEvent& event) override { relayMouseDown(this, event); }
    void itemMouseUp(juce::Component*, const juce::MouseEvent& event) override { relayMouseUp(this, event); }
    void itemMouseDrag(juce::Component*, const juce::MouseEvent& event) override { relayMouseDrag(this, event); }

    // Stores row and selection in the cell and its editors, colouring their
    // text.
    void setRowAndSelection(int row, bool selected);
    void showOnly(juce::Component& editor, int kind);

    int cellKind = nameKind;
    int row = 0;
    bool selected = false;
    ProgramListItemLabel label;
    ProgramListItemComboBox comboBox;
};
