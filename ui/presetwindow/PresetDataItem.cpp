/*
 * Draws one program row of a preset. The program's name is read again from the preset library on
 * each paint, using the two stored indexes. Selecting the row chooses that program. Dragging
 * builds a description from every selected program row of the owner tree, counting only items two
 * levels below the root.
 */
#include "ui/presetwindow/PresetDataItem.h"

#include "data/DataCenter.h"
#include "ui/FontLibrary.h"
#include "ui/PresetProgramCode.h"
#include "ui/presetwindow/PresetListComponent.h"
#include "ui/presetwindow/PresetProgramChoice.h"
#include "ui/presetwindow/PresetProgramRows.h"

juce::String PresetDataItem::getUniqueName() const
{
    // For example, preset 2 and program 7 give "Preset:2-7"; each pair is added to the tree once.
    return "Preset:" + juce::String(presetIndex) + "-" + juce::String(programIndex);
}

int PresetDataItem::getItemHeight() const
{
    return PresetListComponent::getRowHeight();
}

void PresetDataItem::paintItem(juce::Graphics& g, int width, int height)
{
    const auto& program = x58316_data::DataCenter::getInstance()
                              ->getPresetLibrary()
                              .getPresetData(presetIndex)
                              .getProgramData(programIndex);
    // Only selected rows get the grey fill; other rows show the tree's background.
    if (isSelected())
        g.fillAll(juce::Colour(0xff555555));

    g.setColour(juce::Colour(0xffffffff));
    g.setFont(ui::FontLibrary::getInstance()->getFont("PresetListItemProgram"));
    g.drawText(x58316_ui::presetProgramRowText(programIndex, program.getProgramName()),
               juce::Rectangle<int>(5, 0, width - 5, height), juce::Justification::centredLeft, true);
}

void PresetDataItem::itemSelectionChanged(bool isNowSelected)
{
    // Deselection does nothing, and the current program stays as it is.
    if (isNowSelected)
        x58316_ui::choosePresetProgram(presetIndex, programIndex);
}

juce::var PresetDataItem::getDragSourceDescription()
{
    std::vector<int> codes;
    if (auto* tree = getOwnerView())
    {
        for (int i = 0; i < tree->getNumSelectedItems(); ++i)
        {
            auto* item = tree->getSelectedItem(i);
            auto* preset = item->getParentItem();
            // The root has no parent and a preset's parent is the root, so both are skipped; only
            // program rows give codes.
            if (preset == nullptr || preset->getParentItem() == nullptr)
                continue;
            // Positions in the tree stand for preset and program indexes because the tree is built
            // in index order.
            codes.push_back(ui::PresetProgramCode::make(preset->getIndexInParent(), item->getIndexInParent()));
        }
    }
    return x58316_ui::makePresetDataDragDescription(codes);
}
