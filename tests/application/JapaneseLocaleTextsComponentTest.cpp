#include <gtest/gtest.h>

#include "application/ApplicationFonts.h"
#include "application/CurrentLanguageModel.h"
#include "preferences/PreferencesData.h"
#include "support/ApplicationServices.h"
#include "support/ComponentSnapshot.h"
#include "support/ExternalTools.h"
#include "support/GlyphPictures.h"
#include "support/GlyphSubstitution.h"
#include "support/HelperProcess.h"
#include "support/MessageLoop.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"
#include "ui/CDWXResource.h"
#include "ui/DefaultLookAndFeel.h"
#include "ui/FontLibrary.h"
#include "ui/MainAppWindow.h"
#include "ui/MainWindowManager.h"

// A Japanese locale must draw every text, Latin and Japanese alike, whatever
// typefaces the framework finds. Each check runs in a process of its own
// (the framework scans the fonts once per process): with the fonts of a
// machine set up by tools/packages.sh, and with this system's fonts.

namespace
{
const juce::String japanese { juce::CharPointer_UTF8("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e") };

// The "fonts-..." packages tools/packages.sh installs, comments aside.
juce::StringArray fontPackagesOfTheSetUp()
{
    juce::StringArray packages;
    juce::StringArray lines;
    lines.addLines(juce::File(SZO_SOURCE_DIR).getChildFile("tools/packages.sh").loadFileAsString());
    for (const auto& line : lines)
    {
        if (line.trimStart().startsWithChar('#'))
            continue;
        for (const auto& word : juce::StringArray::fromTokens(line, " \t()", ""))
            if (word.startsWith("fonts-"))
                packages.addIfNotAlreadyThere(word);
    }
    return packages;
}

juce::StringArray fontFilesOfPackage(const juce::String& package)
{
    juce::StringArray files;
    const auto query = testsupport::runTool({ "dpkg-query", "-L", package });
    if (!query.started)
        return files;
    juce::StringArray lines;
    lines.addLines(query.output);
    for (const auto& line : lines)
        if (line.startsWith("/usr/share/fonts/") && juce::File(line).hasFileExtension("ttf;otf;ttc;pfb;pcf"))
            files.add(line);
    return files;
}

// A folder holding links to the font files of the set-up's packages, the
// only fonts the framework then finds.
class SetUpFonts
{
public:
    SetUpFonts()
    {
        for (const auto& package : fontPackagesOfTheSetUp())
        {
            const auto files = fontFilesOfPackage(package);
            if (files.isEmpty())
                missingPackages.add(package);
            for (const auto& file : files)
                juce::File(file).createSymbolicLink(folder.getFile(juce::File(file).getFileName()), true);
        }
    }

    juce::String getPath() const { return folder.getFile({}).getFullPathName(); }
    juce::StringArray missingPackages;

private:
    testsupport::TemporaryFolder folder;
};

// Runs one helper test in another process of this program under a Japanese
// locale; fontFolder, when not empty, is all the framework may scan for fonts.
testing::AssertionResult runInJapaneseLocale(const char* helperTest, const juce::String& fontFolder)
{
    testsupport::ScopedEnvironment environment;
    environment.set("LC_ALL", "ja_JP.UTF-8");
    environment.set("LC_MESSAGES", nullptr);
    environment.set("LANG", "ja_JP.UTF-8");
    environment.set("JUCE_FONT_PATH", fontFolder.isEmpty() ? nullptr : fontFolder.toRawUTF8());

    testsupport::HelperProcess helper(helperTest, {});
    if (!helper.hasStarted())
        return testing::AssertionFailure() << "the helper did not start";
    if (!helper.finishedWell(60000))
        return testing::AssertionFailure() << helperTest << " failed (its report is above)";
    return testing::AssertionSuccess();
}

void expectInJapaneseLocaleWithEachFontSet(const char* helperTest)
{
    SetUpFonts setUpFonts;
    EXPECT_TRUE(setUpFonts.missingPackages.isEmpty())
        << "not installed: " << setUpFonts.missingPackages.joinIntoString(" ") << " (tools/test.sh installs them)";
    EXPECT_TRUE(runInJapaneseLocale(helperTest, setUpFonts.getPath())) << "with the fonts the set-up installs";
    EXPECT_TRUE(runInJapaneseLocale(helperTest, {})) << "with this system's fonts";
}
} // namespace

TEST(JapaneseLocale, TheChosenTypefaceDrawsLatinLettersDigitsAndJapanese)
{
    expectInJapaneseLocaleWithEachFontSet("JapaneseLocaleHelper.DISABLED_TheChosenTypefaceDrawsItsGlyphs");
}

TEST(JapaneseLocale, TheMainWindowDrawsItsTextsAsGlyphs)
{
    expectInJapaneseLocaleWithEachFontSet("JapaneseLocaleHelper.DISABLED_TheMainWindowDrawsItsTexts");
}

// In the helper process: the start-up's typeface choice, then a picture of
// each glyph next to the picture of a code point no typeface has; and the
// menu bar's titles within the fixed widths of their items.
TEST(JapaneseLocaleHelper, DISABLED_TheChosenTypefaceDrawsItsGlyphs)
{
    x58316_application::initialiseLanguageAndFonts();
    x58316_application::registerApplicationFonts();
    ASSERT_EQ(x58316_application::CurrentLanguageModel::getInstance()->isJapanese, 1);

    const auto typefaceName = ui::FontLibrary::getInstance()->getTypefaceName();
    const juce::Font registryFont = ui::FontLibrary::getInstance()->getDefaultFont().withHeight(24.0f);
    const juce::Font defaultSansSerif(24.0f); // the framework's default, which start-up sets to the same typeface
    for (const auto& text : { juce::String("A"), juce::String("1"), japanese.substring(0, 1),
                              japanese.substring(1, 2), japanese.substring(2, 3) })
    {
        EXPECT_TRUE(testsupport::drawsOwnGlyph(registryFont, text)) << typefaceName << ": " << text;
        EXPECT_TRUE(testsupport::drawsOwnGlyph(defaultSansSerif, text)) << "default sans-serif: " << text;
    }

    x58316_ui::DefaultLookAndFeel lookAndFeel;
    juce::MenuBarComponent bar;
    const char* const titleKeys[] = { "MenuCategoryFile", "MenuCategoryEdit", "MenuCategoryMidi", "MenuCategoryOption" };
    for (int index = 0; index < 4; ++index)
    {
        const auto title = CDWXResource::getString(titleKeys[index]);
        EXPECT_LE(lookAndFeel.getMenuBarFont(bar, index, title).getStringWidthFloat(title),
                  (float) lookAndFeel.getMenuBarItemWidth(bar, index, title))
            << typefaceName << ": " << title;
    }
}

// In the helper process: the main window as start-up opens it, pictured with
// its texts as drawn, without texts, and with every glyph a missing-glyph box.
TEST(JapaneseLocaleHelper, DISABLED_TheMainWindowDrawsItsTexts)
{
    using testsupport::GlyphDrawing;
    testsupport::GlyphSubstitutingLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    juce::Typeface::clearTypefaceCache();

    testsupport::startApplicationServicesAfresh();
    x58316_ui::MainWindowManager::getInstance()->createWindow();
    testsupport::pumpMessages(200);
    auto& window = *x58316_ui::MainWindowManager::getInstance()->getWindow();

    const auto picture = [&](GlyphDrawing drawing, const char* name) {
        lookAndFeel.setGlyphDrawing(drawing);
        auto image = window.createComponentSnapshot(window.getLocalBounds(), true, 1.0f);
        testsupport::saveSnapshotForViewing(window, juce::String("japanese-main-window-") + name);
        return image;
    };
    const auto asDrawn = picture(GlyphDrawing::asDesigned, "texts");
    const auto withoutTexts = picture(GlyphDrawing::nothing, "no-texts");
    const auto asBoxes = picture(GlyphDrawing::missingGlyphBoxes, "boxes");

    // Where the boxes are: the texts' places. Real glyphs cover less of their
    // places than boxes, and elsewhere: a window whose texts are mostly drawn
    // differs from both in a good share of those pixels.
    const int textPixels = testsupport::countDifferingPixels(withoutTexts, asBoxes, testsupport::clearColourDifference);
    const int drawnPixels = testsupport::countDifferingPixels(asDrawn, withoutTexts, testsupport::clearColourDifference);
    const int unlikeBoxes = testsupport::countDifferingPixels(asDrawn, asBoxes, testsupport::clearColourDifference);
    std::printf("text places %d, drawn %d, unlike boxes %d\n", textPixels, drawnPixels, unlikeBoxes);
    ASSERT_GT(textPixels, 1000) << "the window shows texts";
    EXPECT_GT(drawnPixels, textPixels / 4) << "the texts are drawn";
    EXPECT_GT(unlikeBoxes, textPixels / 4) << "the texts are not missing-glyph boxes";

    x58316_ui::MainWindowManager::getInstance()->deleteWindow();
    testsupport::deleteApplicationServices();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    juce::Typeface::clearTypefaceCache();
}
