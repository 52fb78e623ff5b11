/*
 * Draws a preset's row by looking up its index in the preset library on every call.
 */
#include "ui/presetwindow/PresetRootItem.h"

#include "data/DataCenter.h"
#include "ui/FontLibrary.h"
#include "ui/presetwindow/PresetListComponent.h"

juce::String PresetRootItem::getUniqueName() const
{
    // The tree identifies a preset row by the preset's dataID, not by its index.
    return x58316_data::DataCenter::getInstance()->getPresetLibrary().getPresetData(presetIndex).information.dataID;
}

int PresetRootItem::getItemHeight() const
{
    // Preset rows use the same height as program rows.
    return PresetListComponent::getRowHeight();
}

void PresetRootItem::paintItem(juce::Graphics& g, int width, int height)
{
    const auto& preset = x58316_data::DataCenter::getInstance()->getPresetLibrary().getPresetData(presetIndex);
    g.setColour(juce::Colour(0xffffffff));
    g.setFont(ui::FontLibrary::getInstance()->getFont("PresetListItemProgram"));
    // The text is inset 5 pixels and is cut with an ellipsis when it is wider than width - 5.
    g.drawText(preset.information.name, juce::Rectangle<int>(5, 0, width - 5, height),
               juce::Justification::centredLeft, true);
}
