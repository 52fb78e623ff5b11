/*
 * Sets the language from the locale and then the registry's typeface and default font, and
 * registers the named fonts from a table of keys and size slots. The program-list fonts are
 * resized later from the stored row height. initialiseFonts needs the language first, because the
 * Japanese flag picks the typeface. It then passes the chosen typeface name to both the language
 * model and the default look-and-feel.
 */
#include "application/ApplicationFonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "application/CurrentLanguageModel.h"
#include "application/PreferencesDataChangeBroadcaster.h"
#include "preferences/PreferencesData.h"
#include "preferences/ProgramListHeight.h"
#include "ui/FontLibrary.h"

namespace x58316_application
{
namespace
{
// One named font: its registry key and the slot passed to FontLibrary::getSizeSlot.
struct FontRegistration
{
    const char* key;
    int sizeSlot;
};

// In registration order; "TabBarButton" appears twice and keeps its first size.
const FontRegistration applicationFonts[] = {
    { "ProgramListNumber", 2 },        { "ProgramListName", 3 },
    { "ProgramListVoiceMode", 2 },     { "ProgramListSliderAssign", 2 },
    { "ProgramListVco1Wave", 2 },      { "ProgramListVco2Wave", 2 },
    { "ProgramListCategory", 2 },      { "FavoriteDisplayNumber", 3 },
    { "ProgramListScaleSet", 2 },      { "FavoriteDisplayName", 2 },
    { "PresetListItemPresetData", 2 }, { "PresetListItemProgram", 2 },
    { "MidiCommunicationDialogStatus", 3 }, { "MidiCommunicationDialogDetail", 2 },
    { "HeaderModeButton", 0 },         { "HeaderProgDisplay", 3 },
    { "TabBarButton", 0 },             { "PopupMenu", 2 },
    { "TextButton", 2 },               { "ImageTextButton", 2 },
    { "Label", 2 },                    { "AlertWindow", 2 },
    { "AlertWindowTitle", 3 },         { "AlertWindowMessage", 2 },
    { "TabButton", 3 },                { "DialogText", 4 },
    { "TuningDisplayNumber", 2 },      { "UserScaleButton", 2 },
    { "TabBarButton", 2 },             { "TuningSliderCent", 2 },
    { "TuningSliderNote", 2 },
};
} // namespace

void initialiseLanguage()
{
    CurrentLanguageModel::getInstance()->setLanguageFromLocale();
}

void initialiseFonts()
{
    auto* language = CurrentLanguageModel::getInstance();
    auto* fonts = ui::FontLibrary::getInstance();
    // isJapanese is compared with 1, so only that value selects the Japanese lookup.
    fonts->useTypeface(ui::FontLibrary::designTypefaceName, language->isJapanese == 1);
    // Slot 2 is the slot used by most of the named list and control fonts.
    fonts->setDefaultFont(fonts->makeFont(ui::FontLibrary::getSizeSlot(2)));
    // The name is read back after useTypeface, so it is the typeface actually chosen.
    language->fontName = fonts->getTypefaceName();
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName(language->fontName);
}

void initialiseLanguageAndFonts()
{
    initialiseLanguage();
    initialiseFonts();
}

void registerApplicationFonts()
{
    auto* fonts = ui::FontLibrary::getInstance();
    for (const auto& registration : applicationFonts)
        fonts->addFont(registration.key, fonts->makeFont(ui::FontLibrary::getSizeSlot(registration.sizeSlot)));
}

const juce::StringArray& getProgramListFontKeys()
{
    // All ten keys are also registered in applicationFonts.
    static const juce::StringArray keys { "ProgramListNumber",        "ProgramListName",
                                          "ProgramListCategory",      "PresetListItemPresetData",
                                          "PresetListItemProgram",    "ProgramListVoiceMode",
                                          "ProgramListSliderAssign",  "ProgramListVco1Wave",
                                          "ProgramListVco2Wave",      "ProgramListScaleSet" };
    return keys;
}

void applyProgramListFontHeight()
{
    const int rowHeight = x58316_preferences::readProgramListHeight();
    // A row height of 30 gives 18, and 33 gives 19, because the float product 19.8 is truncated.
    const int height = (int) ((float) rowHeight * 0.6f);

    auto* fonts = ui::FontLibrary::getInstance();
    for (const auto& key : getProgramListFontKeys())
        fonts->setFontHeight(key, height);

    // Announced once all ten heights are set, so listeners see a consistent set.
    application::PreferencesDataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
}
} // namespace x58316_application
