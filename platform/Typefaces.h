#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace platform
{
// What a typeface must draw to be chosen: Latin letters and digits always,
// kanji and kana as well for a Japanese locale.
extern const juce::String latinSampleText;    // "Ag1"
extern const juce::String japaneseSampleText; // kanji, hiragana and katakana

// Whether the installed typeface draws every character of text (white space
// aside) with a glyph of its own. A face that lacks a character draws its
// missing-glyph box for it, the box it also draws for a code point no
// typeface has; and the framework draws nothing with a name it lists but
// cannot open. Either way the text would not be readable. Message thread.
bool typefaceDrawsText(const juce::String& typefaceName, const juce::String& text);

using TypefaceTextCheck = std::function<bool(const juce::String& typefaceName, const juce::String& text)>;

// The typeface to use in place of wantedName: the first, among wantedName,
// the preferred fallbacks (sans-serif faces with Japanese first when
// needsJapanese is set, then faces that cover Latin) and then every other
// installed name, that is installed and draws the sample texts the language
// needs, as drawsText tells. When no face draws Japanese, the first one that
// draws Latin, so that at least those texts are readable; when none draws
// anything, the framework's default sans-serif placeholder. A face is never
// chosen only because it is listed: the framework lists faces it cannot
// draw, and faces that lack whole scripts.
juce::String chooseTypefaceName(const juce::String& wantedName, bool needsJapanese,
                                const juce::StringArray& installedNames, const TypefaceTextCheck& drawsText);

// chooseTypefaceName with the typefaces the framework finds on this system,
// checked with typefaceDrawsText; it waits for a scan startTypefaceScan
// began. Message thread.
juce::String chooseInstalledTypefaceName(const juce::String& wantedName, bool needsJapanese);

// Keeps the framework from reading every installed typeface file when its
// list of typefaces is first made (it reads them one by one, which takes long
// on a system with many), so that startTypefaceScan reads only the folders of
// the typeface the application is going to choose. Does nothing when the user
// named the framework's typeface folders. Call it before any other thread
// runs: it sets an environment variable until the typeface is chosen.
// Returns whether the scan is held back.
bool holdBackTypefaceScan();

// Begins the framework's scan of the installed typeface files, the longest
// step before the main window's content can show, on a thread of its own, so
// that the message thread meanwhile sets up what draws no text. After
// holdBackTypefaceScan only the folders of the first candidate for
// wantedName (see chooseTypefaceName) that the system has are read;
// chooseInstalledTypefaceName reads the rest when that candidate fails to
// draw what the language needs. Nothing may create or measure a font until
// chooseInstalledTypefaceName has waited for the scan: the framework's list
// of typefaces is not made for two threads. Calls after the first do
// nothing. Message thread.
void startTypefaceScan(const juce::String& wantedName, bool needsJapanese);
} // namespace platform
