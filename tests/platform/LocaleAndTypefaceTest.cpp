/*
 * Tests the language code, which is read from the first non-empty variable among LC_ALL,
 * LC_MESSAGES and LANG and cut before its territory, encoding or modifier. It also tests the
 * choice of typeface: first as a pure function fed with made-up faces and a made-up drawing check,
 * then against the fonts really installed, and last the drawing check on its own. The choice and
 * the check are expected to agree on which faces can draw Latin and Japanese texts.
 */
#include <gtest/gtest.h>

#include "platform/Locale.h"
#include "platform/Typefaces.h"
#include "support/GlyphPictures.h"
#include "support/ScopedEnvironment.h"

#include <vector>

TEST(Locale, TheLanguageIsTheFirstSetVariableCutAtItsTerritory)
{
    struct Case
    {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // The rows show the order: LC_ALL wins over LC_MESSAGES, which wins over LANG. Empty values
    // count as unset, no variable at all gives an empty code, and "C.UTF-8" is cut to "C".
    const Case cases[] = {
        { nullptr, nullptr, "ja_JP.UTF-8", "ja" },
        { nullptr, nullptr, "ja", "ja" },
        { nullptr, nullptr, "de_DE@euro", "de" },
        { nullptr, nullptr, "C.UTF-8", "C" },
        { nullptr, "ja_JP.UTF-8", "en_GB.UTF-8", "ja" },
        { "fr_FR.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", "fr" },
        { "", "", "ja_JP.eucJP", "ja" }, // empty variables are skipped
        { nullptr, nullptr, nullptr, "" },
        { nullptr, nullptr, "ja\xf4_JP", "ja\xef\xbf\xbd" }, // outside bytes become well-formed text
    };
    for (const auto& c : cases)
    {
        testsupport::ScopedEnvironment environment;
        environment.set("LC_ALL", c.lcAll);
        environment.set("LC_MESSAGES", c.lcMessages);
        environment.set("LANG", c.lang);
        // The expected text is read as UTF-8, so the three bytes of the replacement character in
        // the last row compare as one character.
        EXPECT_EQ(platform::getLanguageCode(), juce::String(juce::CharPointer_UTF8(c.expected)))
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

namespace
{
// Three Japanese characters; the tests below take them one at a time with substring.
const juce::String japanese { juce::CharPointer_UTF8("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e") };

// What each made-up face draws: "latin" faces draw Latin letters and digits,
// "japanese" faces Japanese, "nothing" faces nothing at all (a name the
// framework lists but cannot open).
struct FakeFace
{
    const char* name;
    bool latin;
    bool japanese;
};

// Builds a check that finds the face by name. A text needs Japanese if it holds any character of
// the sample text, and Latin if it holds any of "A", "g" or "1". The face draws the text only if
// it has every script the text needs; "Droid Sans Fallback" given "Ag1" needs Latin, has none, and
// so fails.
platform::TypefaceTextCheck drawnBy(std::vector<FakeFace> faces)
{
    return [faces](const juce::String& name, const juce::String& text) {
        for (const auto& face : faces)
            if (name == face.name)
            {
                const bool needsJapanese = text.containsAnyOf(platform::japaneseSampleText);
                const bool needsLatin = text.containsAnyOf("Ag1");
                return (!needsLatin || face.latin) && (!needsJapanese || face.japanese);
            }
        // Names not among the made-up faces draw nothing, including a preferred name that is not
        // installed.
        return false;
    };
}
} // namespace

TEST(TypefaceChoice, TheFirstPreferredInstalledTypefaceThatDrawsTheLanguage)
{
    const FakeFace wanted { "Arial Unicode MS", true, true };
    const FakeFace dejaVu { "DejaVu Sans", true, false };
    const FakeFace ipa { "IPAGothic", true, true };
    const FakeFace vl { "VL Gothic", true, true };
    const FakeFace unreadableCjk { "Noto Sans CJK JP", false, false };
    const FakeFace withoutLatin { "Droid Sans Fallback", false, true };
    const FakeFace unknownLatin { "Some Font", true, false };
    const FakeFace unknownJapanese { "Other Font", true, true };
    const FakeFace drawsNothing { "Broken Font", false, false };

    struct Case
    {
        const char* what;
        std::vector<FakeFace> installed;
        bool japanese;
        juce::String expected;
    };
    // The rows show the order. The preferred face comes first if it draws. For Japanese, a known
    // face drawing both scripts follows, IPAGothic ahead of VL Gothic whatever the installed
    // order; then comes a Latin face. After that, any installed face that draws the texts is
    // taken, and otherwise the framework's default sans-serif name.
    const Case cases[] = {
        { "wanted installed", { wanted, dejaVu, ipa }, false, "Arial Unicode MS" },
        { "wanted installed, Japanese", { wanted, dejaVu, ipa }, true, "Arial Unicode MS" },
        { "wanted listed but drawing nothing", { { "Arial Unicode MS", false, false }, dejaVu }, false, "DejaVu Sans" },
        { "Latin fallback", { dejaVu, ipa }, false, "DejaVu Sans" },
        { "Japanese fallback", { dejaVu, vl, ipa }, true, "IPAGothic" },
        { "a listed collection face that draws nothing is passed over", { unreadableCjk, dejaVu, vl }, true, "VL Gothic" },
        { "a Japanese face without Latin is passed over", { withoutLatin, dejaVu, ipa }, true, "IPAGothic" },
        { "only a Japanese face without Latin: Latin texts at least", { withoutLatin, unreadableCjk, dejaVu }, true,
          "DejaVu Sans" },
        { "a Japanese face serves Latin too", { unreadableCjk, ipa }, false, "IPAGothic" },
        { "no known face: an installed one that draws", { drawsNothing, unknownLatin, unknownJapanese }, true,
          "Other Font" },
        { "no known face, Latin", { drawsNothing, unknownLatin }, false, "Some Font" },
        { "nothing draws", { drawsNothing, unreadableCjk }, true, juce::Font::getDefaultSansSerifFontName() },
        { "nothing installed", {}, false, juce::Font::getDefaultSansSerifFontName() },
    };
    for (const auto& c : cases)
    {
        juce::StringArray installed;
        for (const auto& face : c.installed)
            installed.add(face.name);
        // The check is built from the same faces as the installed list, so only those faces can
        // draw.
        EXPECT_EQ(platform::chooseTypefaceName("Arial Unicode MS", c.japanese, installed, drawnBy(c.installed)),
                  c.expected)
            << c.what;
    }
}

// Uses the real fonts and checks every character alone, so a typeface that draws only some of the
// texts fails.
TEST(TypefaceChoice, TheInstalledTypefaceChosenForEachLanguageDrawsItsTexts)
{
    const auto installed = juce::Font::findAllTypefaceNames();
    ASSERT_FALSE(installed.isEmpty()) << "no fonts installed: the set-up installs them";

    const auto latin = platform::chooseInstalledTypefaceName("Arial Unicode MS", false);
    EXPECT_TRUE(installed.contains(latin)) << latin;
    for (const char* text : { "A", "g", "1" })
        EXPECT_TRUE(testsupport::drawsOwnGlyph(juce::Font(latin, 24.0f, juce::Font::plain), text)) << latin << " " << text;

    const auto forJapanese = platform::chooseInstalledTypefaceName("Arial Unicode MS", true);
    EXPECT_TRUE(installed.contains(forJapanese)) << forJapanese;
    for (const auto& text : { juce::String("A"), juce::String("1"), japanese.substring(0, 1), japanese.substring(1, 2),
                              japanese.substring(2, 3) })
        EXPECT_TRUE(testsupport::drawsOwnGlyph(juce::Font(forJapanese, 24.0f, juce::Font::plain), text))
            << forJapanese << " " << text;
}

TEST(TypefaceChoice, TheDrawingCheckTellsGlyphsFromMissingGlyphBoxes)
{
    const auto installed = juce::Font::findAllTypefaceNames();
    // Both faces come from the test set-up, and the rows below depend on which scripts each one
    // has.
    ASSERT_TRUE(installed.contains("DejaVu Sans")) << "the set-up installs fonts-dejavu-core";
    ASSERT_TRUE(installed.contains("Droid Sans Fallback")) << "the test set-up installs fonts-droid-fallback";

    struct Case
    {
        const char* typeface;
        juce::String text;
        bool draws;
    };
    const Case cases[] = {
        { "DejaVu Sans", "Ag1", true },
        { "DejaVu Sans", japanese, false },            // no Japanese: boxes
        { "DejaVu Sans", "A g", true },                // white space needs no glyph
        { "Droid Sans Fallback", japanese, true },
        { "Droid Sans Fallback", "A", false },         // no Latin: a box
        { "Droid Sans Fallback", "1", false },
        { "No Such Typeface", "A", false },            // drawn, if at all, by another typeface
    };
    // A name that is not installed counts as drawing nothing, even when another typeface would
    // show the text in its place.
    for (const auto& c : cases)
        EXPECT_EQ(platform::typefaceDrawsText(c.typeface, c.text), c.draws) << c.typeface << " " << c.text;
}
