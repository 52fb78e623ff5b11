/*
 * Rebuilds the combo box's popup from a copy of its root menu, ticks the selected item and shows
 * the menu asynchronously. The menu callback routes every non-zero result through choose. When the
 * same item is picked again, choose first clears the selection without notifying, so the following
 * setSelectedId sees a change and tells the listeners.
 */
#include "ui/ReselectableComboBox.h"

namespace ui
{
namespace
{
juce::Label* findTextBox(juce::ComboBox& box)
{
    // The text box is taken to be the first Label child; without one, the framework's own popup is
    // shown instead.
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            return label;
    return nullptr;
}
} // namespace

void ReselectableComboBox::showPopup()
{
    auto* label = findTextBox(*this);
    if (label == nullptr)
    {
        juce::ComboBox::showPopup();
        return;
    }

    // The framework's popup, as its own combo box builds it, with a callback
    // that passes on every choice.
    auto menu = *getRootMenu();
    if (menu.getNumItems() > 0)
    {
        const auto selectedId = getSelectedId();
        for (juce::PopupMenu::MenuItemIterator iterator(menu, true); iterator.next();)
        {
            auto& item = iterator.getItem();
            // Items with ID 0 keep their tick state unchanged.
            if (item.itemID != 0)
                item.isTicked = item.itemID == selectedId;
        }
    }
    else
    {
        menu.addItem(1, getTextWhenNoChoicesAvailable(), false, false);
    }

    auto& lookAndFeel = getLookAndFeel();
    menu.setLookAndFeel(&lookAndFeel);
    menu.showMenuAsync(lookAndFeel.getOptionsForComboBoxPopupMenu(*this, *label),
                       [safeThis = juce::Component::SafePointer<ReselectableComboBox>(this)](int result) {
                           // The box may be deleted while the menu is open; the safe pointer is
                           // then null and the choice is dropped.
                           if (safeThis == nullptr)
                               return;
                           safeThis->hidePopup();
                           if (result != 0)
                               safeThis->choose(result);
                       });
}

void ReselectableComboBox::choose(int itemId)
{
    if (itemId == getSelectedId())
        setSelectedId(0, juce::dontSendNotification);
    setSelectedId(itemId);
}
} // namespace ui
