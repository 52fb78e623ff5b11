/*
 * Checks the font registry, in four areas. Start-up fills it with the size each key expects.
 * Lookups of unknown keys print a line and fall back to a default font. The registry's typeface is
 * installed and published to the language model and the default look-and-feel. The program-list
 * fonts follow the row-height preference. Each test starts and ends without the font, language and
 * preferences singletons and without a preferences file, so calls such as
 * initialiseLanguageAndFonts always run on fresh state.
 */
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "application/ApplicationFonts.h"
#include "application/CurrentLanguageModel.h"
#include "application/PreferencesDataChangeBroadcaster.h"
#include "preferences/PreferencesData.h"
#include "support/MessageLoop.h"
#include "ui/FontLibrary.h"

namespace
{
class FontRegistry : public testing::Test
{
protected:
    // Clearing both before and after keeps a failing test's leftovers from reaching the next test.
    void SetUp() override { deleteAll(); }
    void TearDown() override { deleteAll(); }

    static void deleteAll()
    {
        if (ui::FontLibrary::hasInstance())
            delete ui::FontLibrary::getInstance();
        if (x58316_application::CurrentLanguageModel::hasInstance())
            delete x58316_application::CurrentLanguageModel::getInstance();
        if (x58316_preferences::PreferencesData::hasInstance())
            delete x58316_preferences::PreferencesData::getInstance();
        // Removing the file stops a row height saved by one test from being read back by the next.
        x58316_preferences::PreferencesData::getPreferencesFile().deleteFile();
    }

    // What a call prints on standard output.
    template <typename Call>
    static std::string printedBy(Call&& call)
    {
        // The capture covers only what the call writes between these two lines, which is how the
        // tests count printed lines per lookup.
        testing::internal::CaptureStdout();
        call();
        return testing::internal::GetCapturedStdout();
    }
};
} // namespace

// Every key registered at start-up is expected in the registry's own typeface, in plain style, at
// its listed height.
TEST_F(FontRegistry, TheStartUpRegistrationsGiveEachKeyItsSizeAndTheFirstRegistrationWins)
{
    x58316_application::initialiseLanguageAndFonts();
    x58316_application::registerApplicationFonts();
    auto* fonts = ui::FontLibrary::getInstance();

    struct Case
    {
        const char* key;
        float points;
    };
    const Case cases[] = {
        { "ProgramListNumber", 16 },  { "ProgramListName", 18 },      { "FavoriteDisplayNumber", 18 },
        { "HeaderModeButton", 12 },   { "HeaderProgDisplay", 18 },    { "TabBarButton", 12 },
        { "PopupMenu", 16 },          { "TextButton", 16 },           { "ImageTextButton", 16 },
        { "AlertWindowTitle", 18 },   { "TabButton", 18 },            { "DialogText", 20 },
        { "TuningSliderCent", 16 },   { "TuningSliderNote", 16 },     { "MidiCommunicationDialogStatus", 18 },
        { "MidiCommunicationDialogDetail", 16 },
    };
    for (const auto& c : cases)
    {
        const auto font = fonts->getFont(c.key);
        EXPECT_FLOAT_EQ(font.getHeight(), c.points) << c.key;
        EXPECT_EQ(font.getTypefaceName(), fonts->getTypefaceName()) << c.key;
        EXPECT_EQ(font.getStyleFlags(), juce::Font::plain) << c.key;
    }

    // Adding an existing key again with 12 points leaves the 20-point font in place, because
    // addFont does not replace.
    fonts->addFont("DialogText", fonts->makeFont(12.0f));
    EXPECT_FLOAT_EQ(fonts->getFont("DialogText").getHeight(), 20.0f);
}

TEST_F(FontRegistry, AnUnknownKeyPrintsOneLinePerLookupAndGivesTheDefaultFont)
{
    auto* fonts = ui::FontLibrary::getInstance();
    // Before initialiseLanguageAndFonts the default font is already 18 points, while after it the
    // fallback for an unknown key is expected at 16.
    EXPECT_FLOAT_EQ(fonts->getDefaultFont().getHeight(), 18.0f) << "before start-up";

    x58316_application::initialiseLanguageAndFonts();
    fonts->addFont("Known", fonts->makeFont(12.0f));

    juce::Font found;
    // The lambda assigns through a reference so the returned font can still be checked after the
    // capture ends.
    EXPECT_EQ(printedBy([&] { found = fonts->getFont("Unknown"); }), "not found font...\n");
    EXPECT_FLOAT_EQ(found.getHeight(), 16.0f);
    EXPECT_EQ(found.getTypefaceName(), fonts->getTypefaceName());

    // Misses are not remembered: each lookup of the same unknown key prints its own line.
    EXPECT_EQ(printedBy([&] { fonts->getFont("Unknown"); fonts->getFont("Unknown"); }),
              "not found font...\nnot found font...\n");
    EXPECT_EQ(printedBy([&] { fonts->getFont("Known"); }), "");
    EXPECT_EQ(printedBy([&] { fonts->getFont("known"); }), "not found font...\n") << "keys are case-sensitive";

    // setFontHeight on a missing key only reports it and does not create the key.
    EXPECT_EQ(printedBy([&] { fonts->setFontHeight("Unknown", 30); }), "not found font...\n");
    EXPECT_FALSE(fonts->hasFont("Unknown"));
}

TEST_F(FontRegistry, TheRegistryTypefaceIsInstalledAndNamedInTheLanguageModel)
{
    x58316_application::initialiseLanguageAndFonts();
    const auto name = ui::FontLibrary::getInstance()->getTypefaceName();
    EXPECT_TRUE(juce::Font::findAllTypefaceNames().contains(name)) << name;
    EXPECT_EQ(x58316_application::CurrentLanguageModel::getInstance()->fontName, name);
    // A plain 16-point font asked of the default look-and-feel must resolve to the registry's
    // typeface, which shows it was installed as the default.
    EXPECT_EQ(juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont(juce::Font(16.0f))->getName(), name);
}

namespace
{
struct PreferencesRecorder : application::PreferencesDataChangeBroadcasterObserver
{
    int calls = 0;
    void preferencesDataChanged() override { ++calls; }
};
} // namespace

// The expected sizes are three fifths of the row height with the fraction dropped: 25 gives 15, 40
// gives 24, and 21 gives 12.6, expected as 12.
TEST_F(FontRegistry, ListFontsFollowTheRowHeight)
{
    x58316_application::initialiseLanguageAndFonts();
    x58316_application::registerApplicationFonts();
    auto* fonts = ui::FontLibrary::getInstance();
    auto* preferences = x58316_preferences::PreferencesData::getInstance();
    const auto earlierListFont = fonts->getFont("ProgramListName");

    struct Case
    {
        const char* rowHeight; // null: no preference
        float points;
    };
    const Case cases[] = {
        { "25", 15.0f }, { "40", 24.0f }, { "20", 12.0f }, { "21", 12.0f }, { "35", 21.0f },
    };
    for (const auto& c : cases)
    {
        preferences->setString(x58316_preferences::programListHeightKey, c.rowHeight);
        // Setting the preference alone changes nothing, because the fonts move only when
        // applyProgramListFontHeight reads it.
        x58316_application::applyProgramListFontHeight();
        for (const auto& key : x58316_application::getProgramListFontKeys())
            EXPECT_FLOAT_EQ(fonts->getFont(key).getHeight(), c.points) << key << " at row height " << c.rowHeight;
    }

    EXPECT_EQ(x58316_application::getProgramListFontKeys().size(), 10);
    EXPECT_FLOAT_EQ(fonts->getFont("TextButton").getHeight(), 16.0f) << "other fonts keep their size";
    // getFont hands out a font value, so one taken before the change stays at 18.
    EXPECT_FLOAT_EQ(earlierListFont.getHeight(), 18.0f) << "fonts handed out earlier keep theirs";

    // A row height outside the offered 20 to 40 (a hand-edited file) is
    // taken as the nearest offered one.
    const Case outside[] = { { "0", 12.0f }, { "-40", 12.0f }, { "", 12.0f }, { "19", 12.0f }, { "41", 24.0f },
                             { "4000", 24.0f } };
    // Clamped into 20 to 40 before the three-fifths rule: 19, 0 and -40 act as 20 and give 12,
    // while 41 and 4000 act as 40 and give 24.
    for (const auto& c : outside)
    {
        preferences->setString(x58316_preferences::programListHeightKey, c.rowHeight);
        x58316_application::applyProgramListFontHeight();
        EXPECT_FLOAT_EQ(fonts->getFont("ProgramListName").getHeight(), c.points) << c.rowHeight;
    }
}

// Runs without start-up. The broadcaster delivers asynchronously, so messages are pumped before
// counting, and exactly one notification is expected.
TEST_F(FontRegistry, ApplyingTheListHeightAnnouncesAPreferencesChange)
{
    auto* broadcaster = application::PreferencesDataChangeBroadcaster::getInstance();
    PreferencesRecorder recorder;
    broadcaster->addListener(&recorder);

    x58316_application::applyProgramListFontHeight();
    testsupport::pumpMessages();
    EXPECT_EQ(recorder.calls, 1);
    // The recorder lives on the stack, so it must leave the broadcaster before it goes out of
    // scope.
    broadcaster->removeListener(&recorder);
}
