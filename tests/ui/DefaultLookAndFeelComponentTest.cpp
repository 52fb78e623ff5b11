/*
 * Tests how the program's look-and-feel follows the locale and the font registry. SetUp starts
 * language and fonts fresh for every test, and TearDown deletes the language-model and
 * font-library singletons so the next test builds its own. The Japanese cases set LANG inside an
 * environment scope, with LC_ALL and LC_MESSAGES cleared, restart language and fonts, and then
 * check the menu bar widths and that each glyph is drawn. The other tests check font heights, tab
 * widths, colours, the fallback font, and the pixels drawn for a hovered or plain menu bar item.
 */
#include <gtest/gtest.h>

#include "application/ApplicationFonts.h"
#include "application/CurrentLanguageModel.h"
#include "support/GlyphPictures.h"
#include "support/ScopedEnvironment.h"
#include "ui/DefaultLookAndFeel.h"
#include "ui/FontLibrary.h"

namespace
{
class LookAndFeel : public testing::Test
{
protected:
    void SetUp() override { startUpLanguageAndFonts(); }

    // Both singletons are deleted so that a test which changed LANG, or which skipped font
    // registration, leaves nothing behind for the next one.
    void TearDown() override
    {
        delete x58316_application::CurrentLanguageModel::getInstance();
        delete ui::FontLibrary::getInstance();
    }

    // Used by SetUp and again by tests that change LANG: any existing FontLibrary is deleted
    // first, so the language model and fonts are started again under the environment as it is now.
    static void startUpLanguageAndFonts()
    {
        if (ui::FontLibrary::hasInstance())
            delete ui::FontLibrary::getInstance();
        x58316_application::initialiseLanguageAndFonts();
        x58316_application::registerApplicationFonts();
    }

    // Every item gets the same text, so any difference in width comes from the item index alone;
    // under en_GB the six widths are 40, 40, 80, 50, 40, 40.
    static std::vector<int> menuBarWidths(x58316_ui::DefaultLookAndFeel& lookAndFeel)
    {
        juce::MenuBarComponent bar;
        std::vector<int> widths;
        for (int item = 0; item < 6; ++item)
            widths.push_back(lookAndFeel.getMenuBarItemWidth(bar, item, "Whatever the text"));
        return widths;
    }

    // Pixels of the image whose brightness is below or above the limit.
    static int countPixels(const juce::Image& image, std::function<bool(juce::Colour)> test)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (test(image.getPixelAt(x, y)))
                    ++count;
        return count;
    }
};
} // namespace

TEST_F(LookAndFeel, AJapaneseLocaleWidensTheFirstMenuBarItem)
{
    // isJapanese is compared as an int against the model's field; only the ja_JP case expects 1.
    struct Case
    {
        const char* lang;
        int isJapanese;
        std::vector<int> widths;
    };
    // "C" gives the same widths as en_GB; only ja_JP widens item 0, from 40 to 60, and items 1 to
    // 5 stay the same.
    const Case cases[] = {
        { "en_GB.UTF-8", 0, { 40, 40, 80, 50, 40, 40 } },
        { "ja_JP.UTF-8", 1, { 60, 40, 80, 50, 40, 40 } },
        { "C", 0, { 40, 40, 80, 50, 40, 40 } },
    };
    for (const auto& c : cases)
    {
        // A fresh environment scope for each case, so one case's LANG does not carry into the
        // next.
        testsupport::ScopedEnvironment environment;
        // LC_ALL and LC_MESSAGES take precedence over LANG in POSIX locale lookup, so both are
        // cleared to let LANG alone decide.
        environment.set("LC_ALL", nullptr);
        environment.set("LC_MESSAGES", nullptr);
        environment.set("LANG", c.lang);
        // Restarting after LANG is set makes the language model and fonts under the new locale
        // before they are checked.
        startUpLanguageAndFonts();

        EXPECT_EQ(x58316_application::CurrentLanguageModel::getInstance()->isJapanese, c.isJapanese) << c.lang;
        x58316_ui::DefaultLookAndFeel lookAndFeel;
        EXPECT_EQ(menuBarWidths(lookAndFeel), c.widths) << c.lang;
    }
}

TEST_F(LookAndFeel, AJapaneseLocaleChoosesATypefaceThatDrawsJapanese)
{
    testsupport::ScopedEnvironment environment;
    environment.set("LC_ALL", nullptr);
    environment.set("LC_MESSAGES", nullptr);
    environment.set("LANG", "ja_JP.UTF-8");
    startUpLanguageAndFonts();

    // Each katakana of "file" is drawn, and not as the missing-glyph box.
    const auto file = juce::String(juce::CharPointer_UTF8("\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab"));
    // Each character is checked on its own, so a single glyph drawn as the missing-glyph box fails
    // the test; the message names the typeface that was chosen.
    for (int index = 0; index < file.length(); ++index)
        EXPECT_TRUE(testsupport::drawsOwnGlyph(ui::FontLibrary::getInstance()->getFont("PopupMenu"),
                                               file.substring(index, index + 1)))
            << ui::FontLibrary::getInstance()->getTypefaceName();
}

// The label asks for a 30-point font, yet it still gets 16, and the short and long tab names both
// get a best width of 180: sizes come from the look-and-feel, not from the component.
TEST_F(LookAndFeel, FontsComeFromTheRegistryWhateverTheComponentAsks)
{
    x58316_ui::DefaultLookAndFeel lookAndFeel;
    juce::TextButton button("b");
    button.setSize(88, 24);
    juce::Label label;
    label.setFont(juce::Font(30.0f));
    juce::MenuBarComponent bar;

    EXPECT_FLOAT_EQ(lookAndFeel.getTextButtonFont(button, 24).getHeight(), 16.0f);
    EXPECT_FLOAT_EQ(lookAndFeel.getLabelFont(label).getHeight(), 16.0f);
    EXPECT_FLOAT_EQ(lookAndFeel.getPopupMenuFont().getHeight(), 16.0f);
    EXPECT_FLOAT_EQ(lookAndFeel.getMenuBarFont(bar, 0, "File").getHeight(), 16.0f);
    EXPECT_FLOAT_EQ(lookAndFeel.getAlertWindowTitleFont().getHeight(), 18.0f);
    EXPECT_FLOAT_EQ(lookAndFeel.getAlertWindowMessageFont().getHeight(), 16.0f);
    EXPECT_EQ(lookAndFeel.getTextButtonFont(button, 24).getTypefaceName(),
              ui::FontLibrary::getInstance()->getTypefaceName());
    EXPECT_EQ(lookAndFeel.getDefaultMenuBarHeight(), 20);

    juce::TabbedButtonBar tabs(juce::TabbedButtonBar::TabsAtTop);
    juce::TabBarButton shortTab("PROGRAM", tabs);
    juce::TabBarButton longTab("A MUCH LONGER TAB NAME THAN ANY OTHER", tabs);
    EXPECT_EQ(lookAndFeel.getTabButtonBestWidth(shortTab, 30), 180);
    EXPECT_EQ(lookAndFeel.getTabButtonBestWidth(longTab, 30), 180);
    EXPECT_FLOAT_EQ(lookAndFeel.getTabButtonFont(shortTab, 30.0f).getHeight(), 18.0f);

    juce::TreeView tree;
    EXPECT_TRUE(lookAndFeel.areLinesDrawnForTreeView(tree));
}

TEST_F(LookAndFeel, WithoutRegistrationsEveryFontIsTheDefaultFont)
{
    // The library is deleted and started again without registerApplicationFonts, so no named font
    // exists when the label font is asked for.
    delete ui::FontLibrary::getInstance();
    x58316_application::initialiseLanguageAndFonts(); // no named fonts registered

    x58316_ui::DefaultLookAndFeel lookAndFeel;
    juce::Label label;
    // stdout is captured to check the one "not found font..." line printed by the fallback; the
    // font's height is still 16.
    testing::internal::CaptureStdout();
    const auto font = lookAndFeel.getLabelFont(label);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "not found font...\n");
    EXPECT_FLOAT_EQ(font.getHeight(), 16.0f);
}

TEST_F(LookAndFeel, TheProgramsColoursAreSetOnEveryInstance)
{
    x58316_ui::DefaultLookAndFeel lookAndFeel;
    struct Case
    {
        int colourId;
        juce::uint32 argb;
    };
    // The alpha byte matters: 0x99999999 and 0x99aaaaaa are part-transparent, while the others are
    // opaque.
    const Case cases[] = {
        { juce::Label::textColourId, 0xff000000 },
        { juce::TextButton::buttonColourId, 0x99999999 },
        { juce::TextButton::textColourOffId, 0xff000000 },
        { juce::ToggleButton::tickDisabledColourId, 0xffffffff },
        { juce::ComboBox::buttonColourId, 0xffd3d3d3 },
        { juce::TreeView::selectedItemBackgroundColourId, 0xff333333 },
        { juce::TextEditor::focusedOutlineColourId, 0xffffffff },
        { juce::PopupMenu::highlightedBackgroundColourId, 0x99aaaaaa },
    };
    for (const auto& c : cases)
        EXPECT_EQ(lookAndFeel.findColour(c.colourId).getARGB(), c.argb) << std::hex << c.colourId;

    // Changing one instance leaves the others alone until their owner re-applies the scheme.
    lookAndFeel.setColour(juce::Label::textColourId, juce::Colours::red);
    x58316_ui::DefaultLookAndFeel other;
    EXPECT_EQ(other.findColour(juce::Label::textColourId).getARGB(), 0xff000000u);
    // setColourScheme puts the program's black label text back after the red set above.
    lookAndFeel.setColourScheme();
    EXPECT_EQ(lookAndFeel.findColour(juce::Label::textColourId).getARGB(), 0xff000000u);
}

TEST_F(LookAndFeel, AHoveredMenuBarItemIsDarkRedWithWhiteTextOtherwiseBlackTextOnTheBar)
{
    x58316_ui::DefaultLookAndFeel lookAndFeel;
    juce::MenuBarComponent bar;

    for (const bool hovered : { true, false })
    {
        // The image is cleared to transparent, so every pixel counted afterwards was painted by
        // the two draw calls.
        juce::Image image(juce::Image::ARGB, 60, 20, true);
        {
            // The Graphics lives in its own block, so drawing is finished before the pixels are
            // read.
            juce::Graphics g(image);
            lookAndFeel.drawMenuBarBackground(g, 60, 20, false, bar);
            lookAndFeel.drawMenuBarItem(g, 60, 20, 0, "File", hovered, false, true, bar);
        }

        // The corner shows the item's background: 0xff440404 when hovered, otherwise the bar's
        // 0xffd3d3d3.
        const auto corner = image.getPixelAt(0, 0).getARGB();
        EXPECT_EQ(corner, hovered ? 0xff440404u : 0xffd3d3d3u);
        // Brightness above 0.9 counts as white text and below 0.1 as black text; the grey bar and
        // the dark red item fall in neither range.
        const int whiteText = countPixels(image, [](juce::Colour c) { return c.getBrightness() > 0.9f; });
        const int blackText = countPixels(image, [](juce::Colour c) { return c.getBrightness() < 0.1f; });
        if (hovered)
            EXPECT_GT(whiteText, 10) << "the text must be drawn, in white";
        else
            EXPECT_GT(blackText, 10) << "the text must be drawn, in black";
        // The text colour not expected must not appear at all: a hovered item has no black pixels,
        // and a plain one has no white pixels.
        EXPECT_EQ(hovered ? blackText : whiteText, 0);
    }
}
