#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A preset's row in the preset window: its name, opening to its programs.
class PresetRootItem : public juce::TreeViewItem
{
public:
    explicit PresetRootItem(int presetIndex) : presetIndex(presetIndex) {}

    bool mightContainSubItems() override { return true; }
    juce::String getUniqueName() const override;
    int getItemHeight() const override;
    bool canBeSelected() const override { return true; }
    void paintItem(juce::Graphics& g, int width, int height) override;

    const int presetIndex;
};
