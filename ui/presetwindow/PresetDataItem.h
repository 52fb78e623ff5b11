#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A program's row under its preset in the preset window. Selecting it makes
// the program current; dragging it carries the selected preset programs.
class PresetDataItem : public juce::TreeViewItem
{
public:
    PresetDataItem(int presetIndex, int programIndex) : presetIndex(presetIndex), programIndex(programIndex) {}

    bool mightContainSubItems() override { return false; }
    juce::String getUniqueName() const override;
    int getItemHeight() const override;
    bool canBeSelected() const override { return true; }
    void paintItem(juce::Graphics& g, int width, int height) override;
    void itemSelectionChanged(bool isNowSelected) override;

    // The "PresetDataDragItem" description of every selected program row of
    // the whole tree, in the tree's order.
    juce::var getDragSourceDescription() override;

    const int presetIndex;
    const int programIndex; // 0 to 99
};
