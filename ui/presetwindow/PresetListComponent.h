#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "application/PreferencesDataChangeBroadcaster.h"
#include "data/PresetDataChangeBroadcaster.h"
#include "ui/DefaultLookAndFeel.h"

// The preset window's content: the presets of the preset store as a tree,
// each opening to its programs. The tree is built again from scratch
// whenever the presets or the preferences change (all rows closed, nothing
// selected). Drags of program rows start here and may leave the window.
class PresetListComponent : public juce::Component,
                            public data::PresetDataChangeBroadcasterObserver,
                            public juce::DragAndDropContainer,
                            public application::PreferencesDataChangeBroadcasterObserver
{
public:
    // The hidden root of the tree.
    class RootItem : public juce::TreeViewItem
    {
    public:
        bool mightContainSubItems() override { return true; }
        int getItemHeight() const override { return 20; }
        bool canBeSelected() const override { return true; }
    };

    PresetListComponent();
    ~PresetListComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    void presetDataChanged() override;
    void preferencesDataChanged() override;

    juce::TreeView& getTree() noexcept { return *tree; }

    // The height of every preset and program row: the preference
    // "ProgramListHeight", kept within the heights the preferences offer.
    static int getRowHeight();

private:
    void rebuildTree();

    x58316_ui::DefaultLookAndFeel lookAndFeel;
    std::unique_ptr<RootItem> rootItem;
    std::unique_ptr<juce::TreeView> tree;
};
