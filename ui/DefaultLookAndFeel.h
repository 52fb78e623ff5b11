#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace x58316_ui
{
// The program's look and feel: its colour scheme, fonts from the font
// registry, and its own menu bar. Not the framework's global default: each
// window, dialog or view owns an instance, sets it on what it builds and
// outlives those components. Message thread only.
class DefaultLookAndFeel : public juce::LookAndFeel_V3
{
public:
    DefaultLookAndFeel();

    // Sets the program's colours on this look and feel.
    void setColourScheme();

    static constexpr juce::uint32 menuBarColour = 0xffd3d3d3;
    static constexpr juce::uint32 hoveredMenuBarItemColour = 0xff440404;

    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;

    void drawTreeviewPlusMinusBox(juce::Graphics&, const juce::Rectangle<float>& area,
                                  juce::Colour backgroundColour, bool isOpen, bool isMouseOver) override;
    bool areLinesDrawnForTreeView(juce::TreeView&) override;

    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    // The framework's item, with its shortcut text placed by the glyphs'
    // own extent a margin inside the item, so its last character (a comma,
    // say) is never cut at the menu's edge; the ideal width keeps the gap.
    void drawPopupMenuItem(juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    void getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                   int& idealWidth, int& idealHeight) override;
    void drawMenuBarBackground(juce::Graphics&, int width, int height, bool isMouseOverBar,
                               juce::MenuBarComponent&) override;
    // By item index: 40, 40, 80, 50 and 40 for any further item; the first
    // item is 60 wide in Japanese.
    int getMenuBarItemWidth(juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    juce::Font getMenuBarFont(juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    int getDefaultMenuBarHeight() override;
    void drawMenuBarItem(juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText,
                         bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar,
                         juce::MenuBarComponent&) override;

    juce::Font getLabelFont(juce::Label&) override;

    int getTabButtonBestWidth(juce::TabBarButton&, int tabDepth) override;
    juce::Font getTabButtonFont(juce::TabBarButton&, float height) override;
};
} // namespace x58316_ui
