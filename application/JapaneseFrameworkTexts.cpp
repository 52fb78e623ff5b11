/*
 * Builds a translation-file text from a fixed table of the framework's English strings paired with
 * translations, then installs it as the framework's current mappings.
 */
#include "application/JapaneseFrameworkTexts.h"

namespace x58316_application
{
juce::String japaneseFrameworkTranslationText()
{
    // Each row pairs the English key the framework looks up with its translation, given as escaped
    // UTF-8 bytes so the source stays ASCII.
    static const char* const pairs[][2] = {
        { "Cut", "\xe3\x82\xab\xe3\x83\x83\xe3\x83\x88" },
        { "Copy", "\xe3\x82\xb3\xe3\x83\x94\xe3\x83\xbc" },
        { "Paste", "\xe3\x83\x9a\xe3\x83\xbc\xe3\x82\xb9\xe3\x83\x88" },
        { "Delete", "\xe3\x82\xaf\xe3\x83\xaa\xe3\x82\xa2" },
        { "Select All", "\xe3\x81\x99\xe3\x81\xb9\xe3\x81\xa6\xe3\x82\x92\xe9\x81\xb8\xe6\x8a\x9e" },
        { "Undo", "\xe5\x85\x83\xe3\x81\xab\xe6\x88\xbb\xe3\x81\x99" },
        { "Redo", "\xe3\x82\x84\xe3\x82\x8a\xe7\x9b\xb4\xe3\x81\x99" },
        { "OK", "OK" },
        { "Cancel", "\xe3\x82\xad\xe3\x83\xa3\xe3\x83\xb3\xe3\x82\xbb\xe3\x83\xab" },
        { "Yes", "\xe3\x81\xaf\xe3\x81\x84" },
        { "No", "\xe3\x81\x84\xe3\x81\x84\xe3\x81\x88" },
    };

    // These header lines name the language and country codes, and the blank line closes the header
    // before the quoted pairs begin.
    juce::String text = "language: Japanese\r\ncountries: ja\r\n\r\n";
    // Wrapping in CharPointer_UTF8 makes the bytes be read as UTF-8 and not as plain characters.
    for (const auto& pair : pairs)
        text << "\"" << pair[0] << "\" = \"" << juce::String(juce::CharPointer_UTF8(pair[1])) << "\"\r\n";
    return text;
}

void installJapaneseFrameworkTexts()
{
    // false keeps key matching case-sensitive; the framework takes ownership of the new mappings
    // object.
    juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(japaneseFrameworkTranslationText(), false));
}
} // namespace x58316_application
