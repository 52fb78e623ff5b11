/*
 * Builds the program's look and feel on the framework's V3 style. The constructor applies a fixed
 * colour table, and every font override fetches a named font from the shared font library instead
 * of sizing one from the widget. Popup menu items are drawn by the framework without their
 * shortcut text, which is then placed here with a right margin that the ideal item width also
 * reserves. The menu bar is drawn flat, with fixed item widths that depend on the current
 * language.
 */
#include "ui/DefaultLookAndFeel.h"

#include "application/CurrentLanguageModel.h"
#include "ui/FontLibrary.h"

namespace x58316_ui
{
namespace
{
// Every font override below goes through this key lookup, so the font library rather than the
// widget's size decides each font; the menu bar reuses the "PopupMenu" key.
juce::Font registryFont(const char* key)
{
    return ui::FontLibrary::getInstance()->getFont(key);
}

constexpr juce::uint32 black = 0xff000000;
constexpr juce::uint32 white = 0xffffffff;
constexpr juce::uint32 grey = 0x99999999;
constexpr juce::uint32 lighterGrey = 0x99aaaaaa;
} // namespace

DefaultLookAndFeel::DefaultLookAndFeel()
{
    setColourScheme();
}

void DefaultLookAndFeel::setColourScheme()
{
    // Pairs of framework colour id and ARGB value; ids not listed keep the V3 defaults, and the
    // combo box button shares the menu bar colour.
    const std::pair<int, juce::uint32> scheme[] = {
        { juce::PopupMenu::backgroundColourId, grey },
        { juce::PopupMenu::textColourId, black },
        { juce::PopupMenu::headerTextColourId, black },
        { juce::PopupMenu::highlightedBackgroundColourId, lighterGrey },
        { juce::PopupMenu::highlightedTextColourId, black },
        { juce::ToggleButton::textColourId, black },
        { juce::ToggleButton::tickColourId, black },
        { juce::ToggleButton::tickDisabledColourId, white },
        { juce::TextButton::buttonColourId, grey },
        { juce::TextButton::buttonOnColourId, 0x99dddddd },
        { juce::TextButton::textColourOffId, black },
        { juce::TextButton::textColourOnId, black },
        { juce::ProgressBar::backgroundColourId, grey },
        { juce::ProgressBar::foregroundColourId, lighterGrey },
        { juce::Slider::backgroundColourId, white },
        { juce::Slider::thumbColourId, lighterGrey },
        { juce::Slider::trackColourId, lighterGrey },
        { juce::Slider::textBoxTextColourId, black },
        { juce::Label::textColourId, black },
        { juce::ComboBox::backgroundColourId, white },
        { juce::ComboBox::textColourId, black },
        { juce::ComboBox::outlineColourId, black },
        { juce::ComboBox::buttonColourId, menuBarColour },
        { juce::ComboBox::arrowColourId, black },
        { juce::TreeView::selectedItemBackgroundColourId, 0xff333333 },
        { juce::TextEditor::backgroundColourId, white },
        { juce::TextEditor::focusedOutlineColourId, white },
        { juce::TextEditor::textColourId, black },
    };

    for (const auto& [colourId, argb] : scheme)
        setColour(colourId, juce::Colour(argb));
}

juce::Font DefaultLookAndFeel::getTextButtonFont(juce::TextButton&, int)
{
    return registryFont("TextButton");
}

void DefaultLookAndFeel::drawTreeviewPlusMinusBox(juce::Graphics& g, const juce::Rectangle<float>& area,
                                                  juce::Colour, bool isOpen, bool isMouseOver)
{
    // The colour the tree view passes is discarded, so every plus/minus box is drawn by the V2
    // code on the menu bar colour.
    juce::LookAndFeel_V2::drawTreeviewPlusMinusBox(g, area, juce::Colour(menuBarColour), isOpen, isMouseOver);
}

bool DefaultLookAndFeel::areLinesDrawnForTreeView(juce::TreeView&)
{
    return true;
}

juce::Font DefaultLookAndFeel::getAlertWindowTitleFont()
{
    return registryFont("AlertWindowTitle");
}

juce::Font DefaultLookAndFeel::getAlertWindowMessageFont()
{
    return registryFont("AlertWindowMessage");
}

juce::Font DefaultLookAndFeel::getAlertWindowFont()
{
    return registryFont("AlertWindow");
}

void DefaultLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    g.fillAll(juce::Colour(white));
}

juce::Font DefaultLookAndFeel::getPopupMenuFont()
{
    return registryFont("PopupMenu");
}

namespace
{
// Room between a menu item's shortcut text and the item's right edge.
constexpr int shortcutMargin = 8;
} // namespace

void DefaultLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                           bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                           const juce::String& text, const juce::String& shortcutKeyText,
                                           const juce::Drawable* icon, const juce::Colour* textColour)
{
    // The shortcut is passed as empty so the framework does not place it; it is drawn further down
    // with its own margin.
    juce::LookAndFeel_V3::drawPopupMenuItem(g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                                            text, {}, icon, textColour);
    // Separators and items without a shortcut are finished once the framework has drawn them.
    if (isSeparator || shortcutKeyText.isEmpty())
        return;

    // The font and the colour the framework gives the shortcut text.
    auto font = getPopupMenuFont();
    // Caps the font at the item height divided by 1.3, then shrinks it to three quarters and
    // narrows it slightly; a 26-pixel item with a 24-pixel menu font gives a cap of 20 and a
    // shortcut 15 high.
    const auto maximumHeight = (float) area.getHeight() / 1.3f;
    if (font.getHeight() > maximumHeight)
        font.setHeight(maximumHeight);
    font.setHeight(font.getHeight() * 0.75f);
    font.setHorizontalScale(0.95f);
    // Highlighted items use the highlighted text colour, others use the item's own colour when one
    // is given, else the menu text colour; inactive items keep 30 percent of the alpha.
    auto colour = isHighlighted ? findColour(juce::PopupMenu::highlightedTextColourId)
                                : (textColour != nullptr ? *textColour : findColour(juce::PopupMenu::textColourId));
    if (!isActive)
        colour = colour.withMultipliedAlpha(0.3f);

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(font, shortcutKeyText, 0.0f, 0.0f);
    const auto ink = glyphs.getBoundingBox(0, -1, true);
    const auto line = glyphs.getBoundingBox(0, -1, false);
    // The glyphs were laid out at the origin, so this shift puts the right edge of their box
    // (whitespace included) shortcutMargin inside the item, for example at 192 for an item ending
    // at 200, and centres their box (whitespace excluded) on the item vertically.
    glyphs.moveRangeOfGlyphs(0, -1, (float) (area.getRight() - shortcutMargin) - ink.getRight(),
                             (float) area.getCentreY() - line.getCentreY());
    g.setColour(colour);
    glyphs.draw(g);
}

void DefaultLookAndFeel::getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator,
                                                   int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    juce::LookAndFeel_V3::getIdealPopupMenuItemSize(text, isSeparator, standardMenuItemHeight, idealWidth,
                                                    idealHeight);
    // Separators keep the framework's size; every other item is widened by the shortcut margin so
    // that right-aligned shortcut text still has its gap.
    if (!isSeparator)
        idealWidth += shortcutMargin;
}

void DefaultLookAndFeel::drawMenuBarBackground(juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    g.fillAll(juce::Colour(menuBarColour));
}

int DefaultLookAndFeel::getMenuBarItemWidth(juce::MenuBarComponent&, int itemIndex, const juce::String&)
{
    static const int widths[] = { 40, 40, 80, 50 };
    static const int japaneseWidths[] = { 60, 40, 80, 50 };

    // Indices outside 0 to 3 give 40 before the language is read; Japanese is used only when
    // isJapanese equals 1, so index 0 then gives 60 instead of 40.
    if (itemIndex < 0 || itemIndex > 3)
        return 40;

    const bool japanese = x58316_application::CurrentLanguageModel::getInstance()->isJapanese == 1;
    return japanese ? japaneseWidths[itemIndex] : widths[itemIndex];
}

juce::Font DefaultLookAndFeel::getMenuBarFont(juce::MenuBarComponent&, int, const juce::String&)
{
    return registryFont("PopupMenu");
}

int DefaultLookAndFeel::getDefaultMenuBarHeight()
{
    return 20;
}

void DefaultLookAndFeel::drawMenuBarItem(juce::Graphics& g, int width, int height, int, const juce::String& itemText,
                                         bool isMouseOverItem, bool, bool, juce::MenuBarComponent&)
{
    // A hovered item gets a filled background with white text; otherwise the text is black on the
    // background that drawMenuBarBackground painted.
    if (isMouseOverItem)
    {
        g.fillAll(juce::Colour(hoveredMenuBarItemColour));
        g.setColour(juce::Colour(white));
    }
    else
    {
        g.setColour(juce::Colour(black));
    }

    g.setFont(registryFont("PopupMenu"));
    // The text is centred in the item's full bounds, with no ellipsis when it does not fit the
    // fixed width.
    g.drawText(itemText, 0, 0, width, height, juce::Justification::centred, false);
}

juce::Font DefaultLookAndFeel::getLabelFont(juce::Label&)
{
    return registryFont("Label");
}

int DefaultLookAndFeel::getTabButtonBestWidth(juce::TabBarButton&, int)
{
    return 180;
}

juce::Font DefaultLookAndFeel::getTabButtonFont(juce::TabBarButton&, float)
{
    return registryFont("TabButton");
}
} // namespace x58316_ui
