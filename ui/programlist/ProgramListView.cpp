/*
 * Supplies the program table with its rows, columns, painted cells and editor cells over one
 * library. Painted text comes from getCellText: the row number, the stored name bytes, or a
 * parameter's text read from the program image. The name and scale-set columns get a reusable
 * editor cell; the view hears that cell's edits, which go to renameProgram and setProgramScaleSet,
 * and its gestures, which are passed on to the view's listeners with the row.
 */
#include "ui/programlist/ProgramListView.h"

#include "data/ParameterText.h"
#include "preferences/ProgramListHeight.h"
#include "ui/CDWXResource.h"
#include "ui/FontLibrary.h"
#include "ui/programlist/ProgramListColumns.h"
#include "ui/programlist/ProgramListEdits.h"
#include "ui/programlist/ProgramListItemComponents.h"
#include "ui/programlist/ScaleSetItems.h"

namespace x58316_ui
{
namespace
{
// Each byte of a stored text is one character.
juce::String bytesAsText(const std::string& bytes)
{
    juce::String text;
    // Bytes from 128 up take two bytes each in UTF-8, so twice the byte count is reserved.
    text.preallocateBytes(bytes.size() * 2);
    for (const char c : bytes)
        text += juce::String::charToString((juce::juce_wchar) (unsigned char) c);
    return text;
}

int preferredRowHeight()
{
    // The height is read again on each refresh, so a reused cell is resized to the current height
    // even if it was built for another.
    return x58316_preferences::readProgramListHeight();
}
} // namespace

ProgramListView::ProgramListView(x58316_data::LibraryData& libraryToShow) : library(&libraryToShow) {}

int ProgramListView::getNumRows()
{
    return programListRowCount;
}

int ProgramListView::getNumColumns()
{
    return programListColumnCount;
}

juce::String ProgramListView::getColumnName(int columnId)
{
    const auto* column = findProgramListColumn(columnId);
    if (column == nullptr || column->titleKey == nullptr)
        return {};
    return CDWXResource::getString(column->titleKey);
}

int ProgramListView::getColumnWidth(int columnId)
{
    const auto* column = findProgramListColumn(columnId);
    // An unknown column id gets the default width instead of failing.
    return column != nullptr ? column->width : programListDefaultColumnWidth;
}

int ProgramListView::getColumnMinimumWidth(int)
{
    return programListColumnMinimumWidth;
}

int ProgramListView::getColumnPropertyFlags(int)
{
    return programListColumnFlags;
}

const x58316_data::ProgramData& ProgramListView::programOfRow(int row) const
{
    // The library prints "Program Number Error" and gives its spare for
    // rows outside 0 to 99.
    return static_cast<const x58316_data::LibraryData&>(*library).getProgramData(row);
}

juce::String ProgramListView::getCellText(int row, int columnId) const
{
    const auto* column = findProgramListColumn(columnId);
    if (column == nullptr)
        return {};
    // The number column needs no program: row 0 shows 1 and row 99 shows 100.
    if (columnId == programListColumnIds::number)
        return juce::String(row + 1);

    const auto& program = programOfRow(row);
    if (columnId == programListColumnIds::name)
        return bytesAsText(program.getProgramName());
    return bytesAsText(x58316_data::getParameterText(
        program.image, { 0, (uint16_t) column->parameterIndex }));
}

void ProgramListView::paintRowBackground(juce::Graphics& g, int, int width, int height, bool selected)
{
    g.setColour(juce::Colour(rowTintColour));
    // Selected rows are filled with the tint; other rows only get a one-pixel line along their
    // bottom edge.
    if (selected)
        g.fillAll();
    else
        g.drawLine(0.0f, (float) height - 1.0f, (float) width, (float) height - 1.0f, 1.0f);
}

void ProgramListView::paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected)
{
    const auto* column = findProgramListColumn(columnId);
    if (column == nullptr)
        return;

    // Number and name text is white in every row; parameter text turns white only in a selected
    // row.
    const bool alwaysWhite = columnId == programListColumnIds::number || columnId == programListColumnIds::name;
    g.setColour(alwaysWhite || selected ? juce::Colours::white : juce::Colour(unselectedParameterTextColour));
    g.setFont(ui::FontLibrary::getInstance()->getFont(column->fontKey));
    g.drawText(getCellText(row, columnId), cellTextIndent, 0, width - cellTextIndent, height,
               juce::Justification::centredLeft, false);
}

juce::Component* ProgramListView::refreshComponentForCell(int row, int columnId, bool selected,
                                                          juce::Component* existing)
{
    const auto& itemNames = scaleSetItemNames();
    if (!isEditorColumn(columnId))
    {
        // The table passes the existing component to this method to keep or delete, so a column
        // without an editor deletes it and returns null.
        delete existing;
        return nullptr;
    }

    const auto& program = programOfRow(row);
    const int rowHeight = preferredRowHeight();
    // A component of any other type cannot be reused and is replaced by a fresh cell.
    auto* cell = dynamic_cast<ProgramListItemComponentWrapper*>(existing);
    if (cell == nullptr)
    {
        delete existing;
        cell = new ProgramListItemComponentWrapper(rowHeight);
    }

    // Removing the view before the update and adding it back at the end leaves it registered once
    // on a reused cell, however often it is refreshed.
    cell->label.removeListener(this);
    cell->comboBox.removeListener(this);
    cell->removeItemMouseListener(this);

    cell->setRowAndSelection(row, selected);
    if (columnId == programListColumnIds::scaleSet)
    {
        cell->showOnly(cell->comboBox, ProgramListItemComponentWrapper::scaleSetKind);
        auto& comboBox = cell->comboBox;
        // The list is rebuilt on each refresh with item ids starting at 1, and the stored byte is
        // selected without notification, so filling the box does not count as the user's choice.
        if (comboBox.getNumItems() > 0)
            comboBox.clear(juce::dontSendNotification);
        comboBox.addItemList(itemNames, 1);
        comboBox.setSelectedId(scaleSetByteToItemId(program.image[x58316_data::ProgramData::scaleSetOffset]),
                               juce::dontSendNotification);
        // Only the box is narrowed to 160; the cell and the label stay 220 wide.
        comboBox.setSize(160, rowHeight);
    }
    else
    {
        cell->showOnly(cell->label, ProgramListItemComponentWrapper::nameKind);
        cell->label.setFont(ui::FontLibrary::getInstance()->getFont("ProgramListName"));
        cell->label.setText(bytesAsText(program.getProgramName()), juce::dontSendNotification);
        cell->label.setSize(220, rowHeight);
    }

    cell->label.addListener(this);
    cell->comboBox.addListener(this);
    cell->addItemMouseListener(this);
    return cell;
}

void ProgramListView::labelTextChanged(juce::Label* changed)
{
    auto* label = dynamic_cast<ProgramListItemLabel*>(changed);
    if (label == nullptr)
        return;

    // Whatever is refused or already stored, the cell shows the stored name.
    if (renameProgram(label->row, label->getText()) != RenameResult::renamed)
        label->setText(bytesAsText(programOfRow(label->row).getProgramName()), juce::dontSendNotification);
}

void ProgramListView::comboBoxChanged(juce::ComboBox* changed)
{
    if (auto* comboBox = dynamic_cast<ProgramListItemComboBox*>(changed))
        setProgramScaleSet(comboBox->row, comboBox->getSelectedId());
}

namespace
{
int rowOfItem(juce::Component* item)
{
    // Gestures arrive with the wrapper as the item; anything else yields -1, which the three
    // handlers below ignore.
    if (auto* cell = dynamic_cast<ProgramListItemComponentWrapper*>(item))
        return cell->row;
    return -1;
}
} // namespace

void ProgramListView::itemMouseDown(juce::Component* item, const juce::MouseEvent& event)
{
    const int row = rowOfItem(item);
    if (row >= 0)
        notifyListeners([&](ui::ProgramListViewListener& l) { l.programListItemMouseDown(row, event); });
}

void ProgramListView::itemMouseUp(juce::Component* item, const juce::MouseEvent& event)
{
    const int row = rowOfItem(item);
    if (row >= 0)
        notifyListeners([&](ui::ProgramListViewListener& l) { l.programListItemMouseUp(row, event); });
}

void ProgramListView::itemMouseDrag(juce::Component* item, const juce::MouseEvent& event)
{
    const int row = rowOfItem(item);
    if (row >= 0)
        notifyListeners([&](ui::ProgramListViewListener& l) { l.programListItemMouseDrag(row, event); });
}
} // namespace x58316_ui
