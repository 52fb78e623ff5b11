#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "data/LibraryData.h"
#include "ui/programlist/ProgramListItemMouseListener.h"
#include "ui/programlist/ProgramListViewInterface.h"

// Hears the edits of the editor cells (names and scale sets).
class ProgramListItemComponentListener : public juce::Label::Listener, public juce::ComboBox::Listener
{
public:
    void editorShown(juce::Label*, juce::TextEditor&) override {}
    void editorHidden(juce::Label*, juce::TextEditor&) override {}
};

namespace x58316_ui
{
// The program table's view over a library: row r shows program r. It holds
// nothing but the library pointer, so replaced library contents show at the
// next repaint. Message thread only.
class ProgramListView : public ui::ProgramListViewInterface,
                        public ProgramListItemComponentListener,
                        public ProgramListItemMouseListener
{
public:
    static constexpr juce::uint32 rowTintColour = 0x99aaaaaa;
    static constexpr juce::uint32 unselectedParameterTextColour = 0xffd3d3d3;
    static constexpr int cellTextIndent = 12;

    explicit ProgramListView(x58316_data::LibraryData& library);
    ~ProgramListView() override = default;

    int getNumRows() override;
    int getNumColumns() override;
    juce::String getColumnName(int columnId) override;
    int getColumnWidth(int columnId) override;
    int getColumnMinimumWidth(int columnId) override;
    int getColumnPropertyFlags(int columnId) override;
    void paintRowBackground(juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics&, int row, int columnId, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell(int row, int columnId, bool selected, juce::Component* existing) override;

    // Renaming ("PasteProgramName") and choosing a scale set ("PasteProgramTuning").
    void labelTextChanged(juce::Label*) override;
    void comboBoxChanged(juce::ComboBox*) override;

    void itemMouseDown(juce::Component* item, const juce::MouseEvent&) override;
    void itemMouseUp(juce::Component* item, const juce::MouseEvent&) override;
    void itemMouseDrag(juce::Component* item, const juce::MouseEvent&) override;

    // The text a painted cell shows (number, name or parameter text).
    juce::String getCellText(int row, int columnId) const;

private:
    // Program r of the library, or the spare program after a diagnostic.
    const x58316_data::ProgramData& programOfRow(int row) const;

    x58316_data::LibraryData* library;
};
} // namespace x58316_ui
