/*
 * Tests the Japanese translation text built for the framework's own words, and that installing it
 * switches juce::translate over to it.
 */
#include <gtest/gtest.h>

#include "application/JapaneseFrameworkTexts.h"

namespace
{
TEST(JapaneseFrameworkTexts, TranslationTextIsTheFrameworkFormatWithElevenPairs)
{
    const auto text = x58316_application::japaneseFrameworkTranslationText();
    // The exact UTF-8 byte count means any change to the text's pairs is detected.
    EXPECT_EQ(text.getNumBytesAsUTF8(), 298u);
    EXPECT_TRUE(text.startsWith("language: Japanese\r\ncountries: ja\r\n\r\n\"Cut\" = \""));
    EXPECT_TRUE(text.endsWith("\"No\" = \"" + juce::String(juce::CharPointer_UTF8("\xe3\x81\x84\xe3\x81\x84\xe3\x81\x88")) + "\"\r\n"));
}

TEST(JapaneseFrameworkTexts, InstalledTextsTranslateTheFrameworkWordsCaseSensitively)
{
    x58316_application::installJapaneseFrameworkTexts();
    EXPECT_EQ(juce::translate("Cancel"), juce::String(juce::CharPointer_UTF8("\xe3\x82\xad\xe3\x83\xa3\xe3\x83\xb3\xe3\x82\xbb\xe3\x83\xab")));
    EXPECT_EQ(juce::translate("Select All"), juce::String(juce::CharPointer_UTF8("\xe3\x81\x99\xe3\x81\xb9\xe3\x81\xa6\xe3\x82\x92\xe9\x81\xb8\xe6\x8a\x9e")));
    // Words missing from the text, and wrong letter case, come back unchanged.
    EXPECT_EQ(juce::translate("OK"), "OK");
    EXPECT_EQ(juce::translate("cancel"), "cancel");
    EXPECT_EQ(juce::translate("PROGRAM"), "PROGRAM");
    // Clearing the mappings keeps the translations from reaching later tests. The check after it
    // shows the translation came from the installed text.
    juce::LocalisedStrings::setCurrentMappings(nullptr);
    EXPECT_NE(juce::translate("Cancel"), juce::String(juce::CharPointer_UTF8("\xe3\x82\xad\xe3\x83\xa3\xe3\x83\xb3\xe3\x82\xbb\xe3\x83\xab")));
}
} // namespace
