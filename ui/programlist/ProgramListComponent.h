#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

#include "data/DataChangeBroadcaster.h"
#include "ui/SelectedProgramStatus.h"
#include "ui/SelectedTabStatus.h"
#include "ui/programlist/DraggableTableListBox.h"
#include "ui/programlist/ProgramListControllerInterface.h"
#include "ui/programlist/ProgramListLookAndFeel.h"
#include "ui/programlist/ProgramListViewInterface.h"

// The program table as the user works with it: the view's rows and columns
// in a table that keeps its selection in step with ui::SelectedProgramStatus
// and the current program, refreshes after every change of the library and
// whenever the PROGRAM tab is shown, and moves and copies programs by drag
// and drop. The view and the controller are not owned and must outlive it.
// Message thread only.
class ProgramListComponent : public juce::Component,
                             public juce::TableListBoxModel,
                             public data::DataChangeObserver,
                             public ui::DraggableTableListBoxListener,
                             public juce::DragAndDropContainer,
                             public ui::SelectedProgramStatusObserver,
                             public ui::ProgramListViewListener,
                             public ui::SelectedTabStatusObserver
{
public:
    static constexpr int headerHeight = 28;
    static constexpr int editorDragThreshold = 5; // |dx| + |dy| in pixels
    static constexpr juce::uint32 headerColour = 0xff111111;

    ProgramListComponent(ui::ProgramListViewInterface& view, ui::ProgramListControllerInterface& controller);
    ~ProgramListComponent() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    int getNumRows() override;
    void paintRowBackground(juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics&, int row, int columnId, int width, int height, bool selected) override;
    void selectedRowsChanged(int lastRowSelected) override;
    juce::var getDragSourceDescription(const juce::SparseSet<int>& rows) override;
    juce::Component* refreshComponentForCell(int row, int columnId, bool selected, juce::Component* existing) override;

    void dataChanged() override;
    void selectedProgramStatusChanged() override;
    void selectedTabStatusChanged() override;

    void programListItemMouseDown(int program, const juce::MouseEvent&) override;
    void programListItemMouseUp(int program, const juce::MouseEvent&) override;
    void programListItemMouseDrag(int program, const juce::MouseEvent&) override;

    bool isInterestedInDragSource(const juce::DragAndDropTarget::SourceDetails&) override;
    void itemDropped(const juce::DragAndDropTarget::SourceDetails&) override;

    // The row height (at least 1); the main window sets it from the
    // preference "ProgramListHeight" whenever the preferences change.
    void setRowHeight(int height);

    // The PROGRAM tab became current: live tuning transmission stops and the
    // selected program goes to the instrument again.
    void programTabShown();

    ui::DraggableTableListBox& getTable() noexcept { return *table; }
    // The kind of the last accepted drag: 1 program rows, 2 preset programs.
    int getDragKind() const noexcept { return dragKind; }

    juce::Colour insertMarkerColour { 0xff730303 };
    juce::Colour copyTargetColour { 0xdd430303 };
    juce::String programDragTypeName { "ProgramListDragItem" };
    juce::String presetDragTypeName { "PresetDataDragItem" };

private:
    void selectExactly(const std::vector<int>& rows, juce::NotificationType notification);
    std::vector<int> selectedRowsAscending() const;
    static bool isAltDown();

    ui::ProgramListViewInterface* view;
    ui::ProgramListControllerInterface* controller;
    x58316_ui::ProgramListLookAndFeel listLookAndFeel;
    int dragKind = 0;
    std::unique_ptr<ui::DraggableTableListBox> table;
    bool mouseDownOnSelectedRow = false;
};
