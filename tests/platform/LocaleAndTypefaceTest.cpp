#include <gtest/gtest.h>

#include "platform/Locale.h"
#include "platform/Typefaces.h"
#include "support/ScopedEnvironment.h"

TEST(Locale, TheLanguageIsTheFirstSetVariableCutAtItsTerritory)
{
    struct Case
    {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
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
        EXPECT_EQ(platform::getLanguageCode(), juce::String(juce::CharPointer_UTF8(c.expected)))
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST(TypefaceChoice, TheWantedTypefaceOrAnInstalledFallbackForTheLanguage)
{
    const juce::StringArray everything { "Arial Unicode MS", "DejaVu Sans", "Noto Sans CJK JP" };
    const juce::StringArray withoutWanted { "Zapf Dingbats", "DejaVu Sans", "Noto Sans CJK JP" };
    const juce::StringArray cjkOnly { "Noto Sans CJK JP" };
    const juce::StringArray unknownOnly { "Some Font", "Other Font" };

    struct Case
    {
        const char* what;
        juce::StringArray installed;
        bool japanese;
        juce::String expected;
    };
    const Case cases[] = {
        { "wanted installed", everything, false, "Arial Unicode MS" },
        { "wanted installed, Japanese", everything, true, "Arial Unicode MS" },
        { "Latin fallback", withoutWanted, false, "DejaVu Sans" },
        { "Japanese fallback", withoutWanted, true, "Noto Sans CJK JP" },
        { "Japanese face also serves Latin", cjkOnly, false, "Noto Sans CJK JP" },
        { "no known face: any installed one", unknownOnly, true, "Some Font" },
        { "nothing installed", {}, false, juce::Font::getDefaultSansSerifFontName() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::chooseTypefaceName("Arial Unicode MS", c.japanese, c.installed), c.expected) << c.what;
}

namespace
{
// Whether the typeface draws anything for the text.
bool drawsGlyphs(const juce::String& typefaceName, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(juce::Font(typefaceName, 16.0f, juce::Font::plain), text, 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath(outline);
    return !outline.isEmpty();
}
} // namespace

TEST(TypefaceChoice, TheChosenInstalledTypefaceDrawsLatinAndJapaneseText)
{
    const auto installed = juce::Font::findAllTypefaceNames();
    ASSERT_FALSE(installed.isEmpty()) << "no fonts installed: the set-up installs them";

    const auto latin = platform::chooseInstalledTypefaceName("Arial Unicode MS", false);
    EXPECT_TRUE(installed.contains(latin)) << latin;
    EXPECT_TRUE(drawsGlyphs(latin, "Write All")) << latin;

    const auto japanese = platform::chooseInstalledTypefaceName("Arial Unicode MS", true);
    EXPECT_TRUE(drawsGlyphs(japanese, "Write All")) << japanese;
    EXPECT_TRUE(drawsGlyphs(japanese, juce::String(juce::CharPointer_UTF8("\xe6\x9b\xb8\xe3\x81\x8d\xe8\xbe\xbc\xe3\x81\xbf"))))
        << japanese;

    if (!installed.contains("Arial Unicode MS"))
    {
        EXPECT_NE(latin, "Arial Unicode MS");
        EXPECT_NE(japanese, "Arial Unicode MS");
    }
}
