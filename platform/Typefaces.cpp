#include "platform/Typefaces.h"

#include <cstdlib>
#include <thread>

#include "platform/TypefaceFolders.h"

namespace platform
{
const juce::String latinSampleText { "Ag1" };
const juce::String japaneseSampleText { juce::CharPointer_UTF8("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"     // kanji
                                                               "\xe3\x81\x82\xe3\x82\xa2") };          // hiragana, katakana

namespace
{
// Japanese faces, best first. The gothic faces with half-width Latin lead:
// the menu bar's items have fixed widths, and "Option" at 16 points is wider
// than its 50 pixels in the proportional ones. The framework opens only
// single-face TrueType and OpenType files, so faces that come in collections
// (such as "NotoSansCJK-Regular.ttc") are usually not installed for it; and
// "Droid Sans Fallback" has no Latin letters: the drawing check passes over
// such faces.
const char* const japaneseFallbacks[] = { "IPAGothic",    "VL Gothic",  "TakaoGothic",  "IPAexGothic",
                                          "IPAPGothic",   "VL PGothic", "TakaoPGothic", "Noto Sans CJK JP",
                                          "Noto Sans JP", "Droid Sans Fallback" };

const char* const latinFallbacks[] = { "DejaVu Sans", "Noto Sans", "Liberation Sans", "FreeSans",
                                       "Nimbus Sans", "IPAGothic", "Noto Sans CJK JP" };

// A code point no typeface has a glyph for: U+10FFFF is a noncharacter.
constexpr juce::juce_wchar unassignedCodePoint = 0x10ffff;

juce::Path outlineOf(const juce::Font& font, juce::juce_wchar character)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(font, juce::String::charToString(character), 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath(outline);
    return outline;
}

// The scan's thread; joined before the typefaces are used, and at the latest
// when the program ends.
struct TypefaceScan
{
    std::thread thread;

    void waitForEnd()
    {
        if (thread.joinable())
            thread.join();
    }

    ~TypefaceScan() { waitForEnd(); }
};

TypefaceScan& typefaceScan()
{
    static TypefaceScan scan;
    return scan;
}

// The framework's list of typefaces starts with the folders this variable
// names, or with every folder of the system's configuration when it is unset.
const char* const fontPathVariable = "JUCE_FONT_PATH";
// A path with no typeface in it: the list starts empty.
const char* const noFontPath = "/dev/null";

// Set while the variable holds noFontPath on our behalf; the typeface scan
// then reads only the folders of the typeface the application will choose,
// and the rest only when that one does not do.
bool fontPathHeldBack = false;
bool restScanned = false;

void scanFolders(const juce::StringArray& folders)
{
    for (const auto& folder : folders)
        juce::Typeface::scanFolderForFonts(juce::File(folder));
}

void restoreFontPath()
{
    if (!fontPathHeldBack)
        return;
    fontPathHeldBack = false;
    unsetenv(fontPathVariable);
}

juce::StringArray candidatesInOrder(const juce::String& wantedName, bool needsJapanese,
                                    const juce::StringArray& installedNames)
{
    juce::StringArray candidates { wantedName };
    if (needsJapanese)
        for (const char* name : japaneseFallbacks)
            candidates.add(name);
    for (const char* name : latinFallbacks)
        candidates.add(name);
    candidates.addArray(installedNames);
    candidates.removeEmptyStrings();
    candidates.removeDuplicates(false);
    return candidates;
}

juce::String firstThatDraws(const juce::StringArray& candidates, const juce::StringArray& installedNames,
                            const juce::String& text, const TypefaceTextCheck& drawsText)
{
    for (const auto& candidate : candidates)
    {
        const int index = installedNames.indexOf(candidate, true);
        if (index >= 0 && drawsText(installedNames[index], text))
            return installedNames[index];
    }
    return {};
}
} // namespace

bool typefaceDrawsText(const juce::String& typefaceName, const juce::String& text)
{
    const juce::Font font(typefaceName, 32.0f, juce::Font::plain);

    // A name the framework lists but cannot open gets a typeface without a
    // face and without a name; its texts go to the fallback typeface, which
    // the application makes this very name.
    const auto typeface = font.getTypefacePtr();
    if (typeface == nullptr || typeface->getName() != typefaceName)
        return false;

    const auto missingGlyph = outlineOf(font, unassignedCodePoint);
    for (auto cursor = text.getCharPointer(); !cursor.isEmpty();)
    {
        const auto character = cursor.getAndAdvance();
        if (juce::CharacterFunctions::isWhitespace(character))
            continue;
        const auto outline = outlineOf(font, character);
        if (outline.isEmpty() || outline == missingGlyph)
            return false;
    }
    return true;
}

juce::String chooseTypefaceName(const juce::String& wantedName, bool needsJapanese,
                                const juce::StringArray& installedNames, const TypefaceTextCheck& drawsText)
{
    const auto candidates = candidatesInOrder(wantedName, needsJapanese, installedNames);

    if (needsJapanese)
        if (auto found = firstThatDraws(candidates, installedNames, latinSampleText + japaneseSampleText, drawsText);
            found.isNotEmpty())
            return found;

    if (auto found = firstThatDraws(candidates, installedNames, latinSampleText, drawsText); found.isNotEmpty())
        return found;

    return juce::Font::getDefaultSansSerifFontName();
}

juce::String chooseInstalledTypefaceName(const juce::String& wantedName, bool needsJapanese)
{
    typefaceScan().waitForEnd();
    // The list exists now; what the framework reads later is added by name.
    const bool scannedInPart = fontPathHeldBack;
    restoreFontPath();

    auto chosen = chooseTypefaceName(wantedName, needsJapanese, juce::Font::findAllTypefaceNames(), typefaceDrawsText);
    const auto needed = needsJapanese ? latinSampleText + japaneseSampleText : latinSampleText;
    if (scannedInPart && !restScanned && !typefaceDrawsText(chosen, needed))
    {
        // The typeface read first does not draw what the language needs:
        // every other installed one is looked at, as without the shortcut.
        restScanned = true;
        scanFolders(findAllTypefaceFolders());
        chosen = chooseTypefaceName(wantedName, needsJapanese, juce::Font::findAllTypefaceNames(), typefaceDrawsText);
    }
    return chosen;
}

bool holdBackTypefaceScan()
{
    if (std::getenv(fontPathVariable) != nullptr)
        return false;
    fontPathHeldBack = setenv(fontPathVariable, noFontPath, 1) == 0;
    return fontPathHeldBack;
}

void startTypefaceScan(const juce::String& wantedName, bool needsJapanese)
{
    static bool started = false;
    if (started)
        return;
    started = true;
    if (!fontPathHeldBack)
    {
        // The framework scans every typeface file once, when its list is
        // first asked for; the names themselves are asked for again when
        // chosen.
        typefaceScan().thread = std::thread([] { juce::Font::findAllTypefaceNames(); });
        return;
    }
    // The first candidate the system has is the one chosen unless it fails
    // to draw; the system's font configuration knows its files.
    const auto candidates = candidatesInOrder(wantedName, needsJapanese, {});
    typefaceScan().thread = std::thread([candidates] {
        const auto folders = findFoldersOfFirstInstalledFamily(candidates);
        scanFolders(folders.isEmpty() ? findAllTypefaceFolders() : folders);
        if (folders.isEmpty())
            restScanned = true;
    });
}
} // namespace platform
