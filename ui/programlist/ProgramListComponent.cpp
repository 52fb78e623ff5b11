/*
 * Connects the view's rows and columns to a DraggableTableListBox and sends user actions to the
 * controller. Table selection changes go to ui::SelectedProgramStatus and then to the controller.
 * Status changes come back into the table without notification, so they don't echo. A
 * press-and-drag past a small threshold drags the whole selection. Drops become DragInsertOrder,
 * DragCopyTarget or DragCopyPreset, which the controller applies before the landed rows are
 * selected. Library changes and showing the PROGRAM tab refresh the table and the current program.
 */
#include "ui/programlist/ProgramListComponent.h"

#include "data/TuningEditState.h"
#include "preferences/ProgramListHeight.h"
#include "ui/PresetDataDragItem.h"
#include "ui/ProgramListDragItem.h"
#include "ui/programlist/DropMarker.h"
#include "ui/programlist/DropOperations.h"

ProgramListComponent::ProgramListComponent(ui::ProgramListViewInterface& listView,
                                           ui::ProgramListControllerInterface& listController)
    : view(&listView), controller(&listController)
{
    // This component serves both as the table's model and as its drag listener.
    table = std::make_unique<ui::DraggableTableListBox>(juce::String(), this, this);
    addAndMakeVisible(*table);
    table->setName("ProgramList");

    auto& header = table->getHeader();
    for (int id = 1; id <= view->getNumColumns(); ++id)
    {
        header.setColour(juce::TableHeaderComponent::textColourId, juce::Colours::white);
        header.setColour(juce::TableHeaderComponent::backgroundColourId, juce::Colour(headerColour));
        header.setColour(juce::TableHeaderComponent::highlightColourId, juce::Colour(headerColour));
        // A maximum width of -1 gives the columns no upper limit.
        header.addColumn(view->getColumnName(id), id, view->getColumnWidth(id), view->getColumnMinimumWidth(id), -1,
                         view->getColumnPropertyFlags(id));
    }
    // With the popup off, a right click on the header opens no column menu.
    header.setPopupMenuActive(false);
    table->setMultipleSelectionEnabled(true);

    // The view reports presses, drags and releases on rows through the programListItemMouse
    // methods below.
    view->addListener(this);

    // Row height and look and feel before the first size: the rows are then
    // made once, as they stay, rather than made and remade for each.
    setName("Program List");
    setRowHeight(x58316_preferences::readProgramListHeight());
    table->setHeaderHeight(headerHeight);
    table->setColour(juce::ListBox::backgroundColourId, juce::Colours::black);
    setLookAndFeel(&listLookAndFeel);

    setSize(600, 400);
    // The table starts from the shared selection without notification, so selectedRowsChanged
    // doesn't write it straight back.
    selectExactly(ui::SelectedProgramStatus::getInstance()->getSelection(), juce::dontSendNotification);

    // These three registrations are undone in the destructor in the reverse order, each only while
    // its broadcaster still exists.
    data::DataChangeBroadcaster::getInstance()->addListener(this);
    ui::SelectedProgramStatus::getInstance()->addListener(this);
    ui::SelectedTabStatus::getInstance()->addListener(this);
}

ProgramListComponent::~ProgramListComponent()
{
    if (ui::SelectedTabStatus::hasInstance())
        ui::SelectedTabStatus::getInstance()->removeListener(this);
    if (ui::SelectedProgramStatus::hasInstance())
        ui::SelectedProgramStatus::getInstance()->removeListener(this);
    if (data::DataChangeBroadcaster::hasInstance())
        data::DataChangeBroadcaster::getInstance()->removeListener(this);
    view->removeListener(this);

    // A focused editor cell would be asked for its accessibility state by a
    // row that is already half destroyed.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent(); focused != nullptr && isParentOf(focused))
        focused->giveAwayKeyboardFocus();
    table.reset();
    // listLookAndFeel is a member destroyed after this body, so it is detached here while nothing
    // uses it any longer.
    setLookAndFeel(nullptr);
}

void ProgramListComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::white);
}

void ProgramListComponent::resized()
{
    table->setBounds(getLocalBounds());
}

int ProgramListComponent::getNumRows()
{
    return view->getNumRows();
}

void ProgramListComponent::paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected)
{
    view->paintRowBackground(g, row, width, height, selected);

    // A preset drag, or Alt held, shows the copy tint on the hovered row; otherwise the insertion
    // bar shows.
    const bool copying = dragKind == 2 || isAltDown();
    switch (ui::dropMarkerForRow(row, getNumRows(), table->isDragActive(), copying, table->getInsertIndex(),
                                 table->getHoveredRow()))
    {
    case ui::DropMarker::copyTarget:
        g.setColour(copyTargetColour);
        g.fillRect(0, 0, width, height);
        break;
    case ui::DropMarker::insertBarTop:
        g.setColour(insertMarkerColour);
        // The bar is 2 pixels high along the top of the row that a move lands before.
        g.fillRect(0, 0, width, 2);
        break;
    case ui::DropMarker::insertBarBottom:
        g.setColour(insertMarkerColour);
        g.fillRect(0, height - 2, width, 2);
        break;
    case ui::DropMarker::none:
        break;
    }
}

void ProgramListComponent::paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected)
{
    view->paintCell(g, row, columnId, width, height, selected);
}

juce::Component* ProgramListComponent::refreshComponentForCell(int row, int columnId, bool selected,
                                                               juce::Component* existing)
{
    return view->refreshComponentForCell(row, columnId, selected, existing);
}

std::vector<int> ProgramListComponent::selectedRowsAscending() const
{
    // A SparseSet keeps its ranges sorted, so reading it by index yields the rows in ascending
    // order.
    const auto rows = table->getSelectedRows();
    std::vector<int> ascending;
    ascending.reserve((size_t) rows.size());
    for (int i = 0; i < rows.size(); ++i)
        ascending.push_back(rows[i]);
    return ascending;
}

void ProgramListComponent::selectExactly(const std::vector<int>& rows, juce::NotificationType notification)
{
    juce::SparseSet<int> set;
    // Each row becomes the one-row range [row, row + 1); duplicate rows merge in the set.
    for (const int row : rows)
        set.addRange({ row, row + 1 });
    table->setSelectedRows(set, notification);
}

void ProgramListComponent::selectedRowsChanged(int)
{
    // The status is set first because the controller reads the new selection from it. A
    // notification back to this component is answered without notification, so it doesn't come
    // round again.
    ui::SelectedProgramStatus::getInstance()->setSelection(selectedRowsAscending());
    controller->selectedProgramsChanged();
}

void ProgramListComponent::dataChanged()
{
    // updateContent makes the table ask getNumRows and the cells again; then the current program
    // is set again from the selection.
    table->updateContent();
    table->repaint();
    controller->refreshCurrentProgram();
}

void ProgramListComponent::selectedProgramStatusChanged()
{
    selectExactly(ui::SelectedProgramStatus::getInstance()->getSelection(), juce::dontSendNotification);
}

void ProgramListComponent::selectedTabStatusChanged()
{
    // Tab index 0 counts as the PROGRAM tab.
    if (ui::SelectedTabStatus::getInstance()->getCurrentTabIndex() == 0)
        programTabShown();
}

void ProgramListComponent::programTabShown()
{
    x58316_data::tuningLiveTransmitEnabled = 0;
    selectExactly(ui::SelectedProgramStatus::getInstance()->getSelection(), juce::dontSendNotification);
    // The status then takes what the table holds after the reselect, so both agree before the
    // current program is refreshed.
    ui::SelectedProgramStatus::getInstance()->setSelection(selectedRowsAscending());
    controller->refreshCurrentProgram();
}

void ProgramListComponent::setRowHeight(int height)
{
    // jmax turns a zero or negative height into 1.
    table->setRowHeight(juce::jmax(1, height));
    table->sendLookAndFeelChange();
}

void ProgramListComponent::programListItemMouseDown(int program, const juce::MouseEvent& event)
{
    // Cleared on every press, so a release only applies a click that began on a selected row.
    mouseDownOnSelectedRow = false;
    if (table->isRowSelected(program))
    {
        // The press may start a drag of the whole selection; the click
        // applies at the release.
        mouseDownOnSelectedRow = true;
        return;
    }
    // A press on an unselected row selects at once, with its modifiers, so a drag begun here
    // carries that row.
    table->selectRowsBasedOnModifierKeys(program, event.mods, false);
}

void ProgramListComponent::programListItemMouseUp(int program, const juce::MouseEvent& event)
{
    if (!mouseDownOnSelectedRow)
        return;
    mouseDownOnSelectedRow = false;
    // Released without a drag: the click applies now, with the modifiers of the release.
    table->selectRowsBasedOnModifierKeys(program, event.mods, true);
}

void ProgramListComponent::programListItemMouseDrag(int program, const juce::MouseEvent& event)
{
    // Later drag events of the same gesture arrive while the drag runs and do nothing.
    if (isDragAndDropActive())
        return;
    auto* rowComponent = table->getComponentForRowNumber(program);
    if (rowComponent == nullptr)
        return;

    const auto moved = event.getPosition() - event.getMouseDownPosition().roundToInt();
    // This measures |dx| + |dy|: 3 right and 1 down gives 4, below 5, and starts nothing.
    if (std::abs(moved.x) + std::abs(moved.y) < editorDragThreshold)
        return;

    ui::ProgramListDragItem item(programDragTypeName);
    for (const int row : selectedRowsAscending())
        item.addIndex(row);
    // With no selected rows there is nothing to carry.
    if (item.getIndices().empty())
        return;

    // The release ends the drag, not a click on the selection.
    mouseDownOnSelectedRow = false;

    const auto image = rowComponent->createComponentSnapshot(rowComponent->getLocalBounds(), true, 1.0f);
    // The image is shifted left by the pointer's x, so its left edge stays at this component's
    // left edge while its top follows the pointer.
    const juce::Point<int> imageOffset(-event.getEventRelativeTo(this).x, 0);
    startDragging(item.toVar(), this, juce::ScaledImage(image), false, &imageOffset);
}

juce::var ProgramListComponent::getDragSourceDescription(const juce::SparseSet<int>& rows)
{
    ui::ProgramListDragItem item(programDragTypeName);
    for (int i = 0; i < rows.size(); ++i)
        item.addIndex(rows[i]);
    return item.toVar();
}

bool ProgramListComponent::isInterestedInDragSource(const juce::DragAndDropTarget::SourceDetails& details)
{
    if (ui::ProgramListDragItem::fromDescription(programDragTypeName, details.description))
    {
        // dragKind stays as set here until the next accepted drag; paintRowBackground reads it.
        dragKind = 1;
        return true;
    }
    if (ui::PresetDataDragItem::fromDescription(presetDragTypeName, details.description))
    {
        dragKind = 2;
        return true;
    }
    return false;
}

bool ProgramListComponent::isAltDown()
{
    return juce::ModifierKeys::currentModifiers.isAltDown();
}

void ProgramListComponent::itemDropped(const juce::DragAndDropTarget::SourceDetails& details)
{
    const int rows = getNumRows();
    // The hovered row and the insertion index are read as the table last tracked them.
    const int hoveredRow = table->getHoveredRow();

    if (const auto presetItem = ui::PresetDataDragItem::fromDescription(presetDragTypeName, details.description))
    {
        // A copy needs a row under the pointer; dropped beside the table or below the last row,
        // nothing changes.
        if (hoveredRow < 0)
            return;
        const ui::DragCopyPreset copy(rows, presetItem->getCodes(), hoveredRow);
        controller->copyPresetPrograms(copy.getTargets());
        // sendNotification runs selectedRowsChanged, which passes the copied rows to the status
        // and the controller.
        selectExactly(ui::targetRowsOf(copy.getTargets()), juce::sendNotification);
        return;
    }

    const auto programItem = ui::ProgramListDragItem::fromDescription(programDragTypeName, details.description);
    if (!programItem)
        return;

    // Alt held at the release copies table programs instead of moving them, the same test the
    // markers use.
    if (isAltDown())
    {
        if (hoveredRow < 0)
            return;
        const ui::DragCopyTarget copy(rows, programItem->getIndices(), hoveredRow);
        controller->copyPrograms(copy.getTargets());
        selectExactly(ui::targetRowsOf(copy.getTargets()), juce::sendNotification);
        return;
    }

    const int insertIndex = table->getInsertIndex();
    if (insertIndex < 0)
        return;
    const ui::DragInsertOrder move(rows, programItem->getIndices(), insertIndex);
    controller->reorderPrograms(move.getNewOrder());
    // Selects the moved programs where they landed: dragged {1} to gap 4 of 5 rows selects row 3.
    selectExactly(move.getLandingPositions(), juce::sendNotification);
}
