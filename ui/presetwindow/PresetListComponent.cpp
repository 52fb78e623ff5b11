/*
 * Shows the preset library as a tree under a hidden root and builds it again from the data center
 * on each preset or preferences change. The component owns both the root item and the tree, and
 * the tree only points at the root. For that reason the root is detached from the tree before a
 * new root is made and before either one is destroyed. The tree's look and feel is cleared before
 * the tree goes.
 */
#include "ui/presetwindow/PresetListComponent.h"

#include "data/DataCenter.h"
#include "preferences/ProgramListHeight.h"
#include "ui/presetwindow/PresetDataItem.h"
#include "ui/presetwindow/PresetProgramRows.h"
#include "ui/presetwindow/PresetRootItem.h"

PresetListComponent::PresetListComponent() : tree(std::make_unique<juce::TreeView>("Preset List"))
{
    addAndMakeVisible(*tree);
    tree->setRootItemVisible(false);
    rebuildTree();
    tree->setColour(juce::TreeView::backgroundColourId, juce::Colour(0xff000000));
    tree->setColour(juce::TreeView::linesColourId, juce::Colour(0xffffffff));
    tree->setLookAndFeel(&lookAndFeel);
    tree->setMultiSelectEnabled(true);
    setSize(250, 500);

    // Registration comes last, after the tree exists, because each notice rebuilds the tree.
    data::PresetDataChangeBroadcaster::getInstance()->addListener(this);
    application::PreferencesDataChangeBroadcaster::getInstance()->addListener(this);
}

PresetListComponent::~PresetListComponent()
{
    // A broadcaster may already be gone at shut-down, so the component only removes itself from
    // one that still exists.
    if (data::PresetDataChangeBroadcaster::hasInstance())
        data::PresetDataChangeBroadcaster::getInstance()->removeListener(this);
    if (application::PreferencesDataChangeBroadcaster::hasInstance())
        application::PreferencesDataChangeBroadcaster::getInstance()->removeListener(this);

    // The root is detached before the tree and then the root are deleted, so the tree never holds
    // a deleted root.
    tree->setRootItem(nullptr);
    tree->setLookAndFeel(nullptr);
    tree.reset();
    rootItem.reset();
}

void PresetListComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff111111));
}

void PresetListComponent::resized()
{
    tree->setBounds(getLocalBounds());
}

void PresetListComponent::presetDataChanged()
{
    rebuildTree();
}

void PresetListComponent::preferencesDataChanged()
{
    // A preferences change may change the height that getRowHeight reads, so the rows are built
    // again to take it.
    rebuildTree();
}

int PresetListComponent::getRowHeight()
{
    return x58316_preferences::readProgramListHeight();
}

void PresetListComponent::rebuildTree()
{
    // The root is detached first because the next line deletes the old root, which the tree would
    // otherwise still point to.
    tree->setRootItem(nullptr);
    rootItem = std::make_unique<RootItem>();

    const auto& presets = x58316_data::DataCenter::getInstance()->getPresetLibrary().presets;
    for (int i = 0; i < (int) presets.size(); ++i)
    {
        auto* preset = new PresetRootItem(i);
        // A preset whose numOfProg is 0, negative or above the limit still gets every program row.
        const int programs = x58316_ui::presetProgramRowCount(presets[(size_t) i].information.numOfProg);
        for (int j = 0; j < programs; ++j)
            preset->addSubItem(new PresetDataItem(i, j));
        rootItem->addSubItem(preset);
    }
    tree->setRootItem(rootItem.get());
    // Only the hidden root is opened, so every preset row starts closed.
    rootItem->setOpen(true);
}
