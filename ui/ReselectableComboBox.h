#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// A combo box whose popup reports every choice, also that of the item
// already selected: the framework's combo box tells its listeners only of a
// changed selection, so choosing the same entry again would do nothing where
// each choice is meant to act.
class ReselectableComboBox : public juce::ComboBox
{
public:
    using juce::ComboBox::ComboBox;

    void showPopup() override;

    // Selects the item and tells the listeners, whether it was selected or not.
    void choose(int itemId);
};
} // namespace ui
