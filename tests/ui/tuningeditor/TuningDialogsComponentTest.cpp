/*
 * Runs the template and import dialogs modally and checks what they leave in the library, the undo
 * history and the loaded key map. Each test builds a dialog and hands a NestedDialogScript a list
 * of steps that act on the foremost window while the dialog loop runs. It then runs the dialog
 * with ui::runProgramDialog under a ScopedModalDialog and checks the result code. A step that
 * returns false is tried again later, so steps also serve as waits for asynchronous updates. The
 * fixture clears the tune map before and after every test and expects no dialog to be left open at
 * the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/DataChangeBroadcaster.h"
#include "data/TuningTemplates.h"
#include "file/TuneMapState.h"
#include "support/DialogContentRun.h"
#include "support/LibraryEditFixture.h"
#include "support/TemporaryFolder.h"
#include "ui/AlertDialogComponent.h"
#include "ui/CDWXResource.h"
#include "ui/tuningeditor/TuningImportComponent.h"
#include "ui/tuningeditor/TuningTemplateComponent.h"

using testsupport::DialogClose;
using testsupport::firstDifference;
using x58316_data::LibraryData;

namespace
{
class TuningDialogs : public testsupport::LibraryEditFixture
{
protected:
    void SetUp() override
    {
        LibraryEditFixture::SetUp();
        testsupport::prepareDialogFonts();
        x58316_file::clearTuneMap();
    }

    void TearDown() override
    {
        // Runs first in teardown, so a dialog that a failed test left open is reported before the
        // fixture's data goes away.
        testsupport::expectNoDialogLeftOpen();
        x58316_file::clearTuneMap();
        delete data::DataChangeBroadcaster::getInstance();
        LibraryEditFixture::TearDown();
    }

    // Replaces any earlier content of the named file in the test's temporary folder, so a picker
    // lambda can hand out a real file on disk.
    juce::File write(const char* name, const char* text)
    {
        const auto file = folder.getFile(name);
        file.replaceWithText(text);
        return file;
    }

    // Looks up the resource string the dialogs use, so labels and alert texts are compared with
    // whatever the resource holds.
    static juce::String text(const char* key) { return CDWXResource::getString(key); }

    testsupport::TemporaryFolder folder;
};

// Undoes the whole history and returns how many steps that took. Afterwards the manager has
// nothing left to undo, so this must be the last check on the history. The loop also stops when
// undo() reports failure, so a step that cannot be undone cannot spin it forever.
int countUndoSteps(application::ApplicationUndoManager& undoManager)
{
    int steps = 0;
    while (undoManager.canUndo() && undoManager.undo())
        ++steps;
    return steps;
}

// Keyboard-map text that the tests write to disk and load through the map import paths.
const char* const twelveKeyMap = "! Twelve.kbm\n12\n0\n127\n60\n69\n440.0\n12\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n";
} // namespace

TEST_F(TuningDialogs, TemplateChoicesApplyAtOnceAndStayWhateverEndsTheDialog)
{
    struct Case
    {
        const char* what;
        bool pressOk;
        DialogClose close;
        int result;
    };
    // OK ends the dialog with 1, and Escape and the close button end it with 0. In every case the
    // two choices already made must stay.
    const Case cases[] = {
        { "OK", true, DialogClose::escape, 1 },
        { "Escape", false, DialogClose::escape, 0 },
        { "close button", false, DialogClose::closeButton, 0 },
    };
    for (const auto& c : cases)
    {
        // Index 7 is user scale 2, the scale that the { false, 1 } dialog edits and that the
        // checks read through getTuneScaleData(1).
        x58316_data::selectedTuningIndex = 7; // user scale 2
        TuningTemplateComponent dialog({ false, 1 });
        EXPECT_EQ(dialog.getWidth(), 250);
        EXPECT_EQ(dialog.getHeight(), 100);
        // Ids are item index + 1, so id 14 below is the item at index 13, "Reverse", whose notes
        // are tuningTemplates[13].
        EXPECT_EQ(dialog.getTemplateList().getNumItems(), 23);
        EXPECT_EQ(dialog.getTemplateList().getItemText(13), "Reverse");
        // Id 0 means the combo box has no item selected.
        EXPECT_EQ(dialog.getTemplateList().getSelectedId(), 0);

        // Selects a template and waits for its paste to top the history, then selects another and
        // waits for its notes to reach user scale 2. Only then does it end the dialog the way the
        // case says.
        testsupport::NestedDialogScript script({
            [&](juce::Component&) { return dialog.getTemplateList().setSelectedId(5), true; },
            [&](juce::Component&) { return undoManager().getUndoDescription() == "PasteTuneScale"; },
            [&](juce::Component&) { return dialog.getTemplateList().setSelectedId(14), true; },
            [&](juce::Component&) {
                return std::memcmp(library().getTuneScaleData(1).getNoteBytes(), x58316_data::tuningTemplates[13],
                                   x58316_data::TuneScaleData::notesSize)
                    == 0;
            },
            [&](juce::Component& window) {
                if (c.pressOk)
                    EXPECT_TRUE(testsupport::clickButton(window, "OK")) << c.what;
                else
                    testsupport::closeDialog(*dynamic_cast<juce::DialogWindow*>(&window), c.close);
                return true;
            },
        });
        ui::ScopedModalDialog modal;
        EXPECT_EQ(ui::runProgramDialog(dialog, "template"), c.result) << c.what;
        EXPECT_TRUE(script.isComplete()) << c.what;
        // Checked after the dialog has closed, because cancelling must not roll back the choices
        // already applied.
        EXPECT_EQ(std::memcmp(library().getTuneScaleData(1).getNoteBytes(), x58316_data::tuningTemplates[13],
                              x58316_data::TuneScaleData::notesSize),
                  0)
            << c.what;
        EXPECT_EQ(countUndoSteps(undoManager()), 2) << c.what << ": one undo step per choice";
    }
}

// Chosen in the combo box's own popup, the template already selected applies
// again: every choice is its own undo step.
TEST_F(TuningDialogs, TheSameTemplateChosenTwiceInThePopupAppliesTwice)
{
    x58316_data::selectedTuningIndex = 7; // user scale 2
    // The pointer away from where the popup opens, so only the keys choose.
    juce::Desktop::setMousePosition({ 1, 1 });
    TuningTemplateComponent dialog({ false, 1 });
    auto& list = dialog.getTemplateList();

    // The popup is its own window and not a DialogWindow, so anything foremost other than the
    // dialog is taken to be the popup.
    const auto isPopup = [](juce::Component& foremost) {
        return dynamic_cast<juce::DialogWindow*>(&foremost) == nullptr;
    };
    // Sends the key straight to the foremost window's peer, the way the system would deliver it.
    const auto press = [](juce::Component& window, int keyCode) {
        if (auto* peer = window.getPeer())
            peer->handleKeyPress(juce::KeyPress(keyCode));
    };
    // Keys in the open popup, which opens with the selected item highlighted.
    // The popup is opened until it is the foremost window: a popup closes
    // itself when it finds no window of the program focused, as for a moment
    // under a window manager that is still busy activating the dialog.
    const auto chooseInPopup = [&](std::vector<int> keyCodes) {
        // keyCodes is captured by value because the vector passed in is a temporary that is gone
        // by the time the script runs the step.
        return [&, keyCodes](juce::Component& foremost) {
            if (!isPopup(foremost))
            {
                // The popup is shown only when none is active, so retries while the window manager
                // settles don't stack popups.
                if (!list.isPopupActive())
                    list.showPopup();
                return false;
            }
            for (const int keyCode : keyCodes)
                press(foremost, keyCode);
            return true;
        };
    };
    std::vector<int> stepsAfterChoice;
    // Waits until the popup has closed and id 1 is selected, then records how long the history is.
    const auto afterChoice = [&](juce::Component& foremost) {
        if (isPopup(foremost) || list.getSelectedId() != 1)
            return false;
        testsupport::pumpMessages(20); // the combo box tells its listeners asynchronously
        stepsAfterChoice.push_back(undoManager().getUndoDescriptions().size());
        return true;
    };

    // With nothing selected, Down then Return picks the first item. Return alone then picks that
    // same item again, and each choice must add a step: 1, then 2.
    testsupport::NestedDialogScript script({
        chooseInPopup({ juce::KeyPress::downKey, juce::KeyPress::returnKey }), // the first item
        afterChoice,
        chooseInPopup({ juce::KeyPress::returnKey }), // the selected item again
        afterChoice,
        [&](juce::Component& window) {
            testsupport::closeDialog(*dynamic_cast<juce::DialogWindow*>(&window), DialogClose::escape);
            return true;
        },
    });
    ui::ScopedModalDialog modal;
    EXPECT_EQ(ui::runProgramDialog(dialog, "template"), 0);
    EXPECT_TRUE(script.isComplete());
    EXPECT_EQ(stepsAfterChoice, std::vector<int>({ 1, 2 })) << "undo steps after the first and the second choice";
    // Escape keeps the choice, so user scale 2 holds the notes of the first template, the item
    // with id 1.
    EXPECT_EQ(std::memcmp(library().getTuneScaleData(1).getNoteBytes(), x58316_data::tuningTemplates[0],
                          x58316_data::TuneScaleData::notesSize),
              0);
    EXPECT_EQ(countUndoSteps(undoManager()), 2);
}

TEST_F(TuningDialogs, TheImportDialogShowsTheMapInEffectAndClearsIt)
{
    const auto map = write("Twelve.kbm", twelveKeyMap);
    int mapChoices = 0;
    // The Scala picker returns an empty file and is never used. The map picker counts its calls
    // and returns the written map.
    TuningImportComponent dialog(TuningImportComponent::makeScalaImport({ false, 0 }, [] { return juce::File(); }),
                                 TuningImportComponent::makeMapImport([&] {
                                     ++mapChoices;
                                     return map;
                                 }));
    EXPECT_EQ(dialog.getWidth(), 470);
    EXPECT_EQ(dialog.getHeight(), 144);
    EXPECT_EQ(dialog.getScalaImportButton().getButtonText(), text("CommonImport"));
    EXPECT_EQ(dialog.getClearButton().getButtonText(), text("CommonClr"));
    EXPECT_EQ(dialog.getOkButton().getBounds(), juce::Rectangle<int>(368, 112, 94, 24));

    juce::String labelAfterImport, labelAfterClear;
    // A map import must call the picker once and name the file on the label. Clear must empty the
    // loaded map (tuneMapSize 0) before the label is read again, and OK must close the dialog with
    // 1.
    testsupport::NestedDialogScript script({
        [&](juce::Component&) { return dialog.getMapImportButton().triggerClick(), true; },
        [&](juce::Component&) { return mapChoices == 1 && dialog.getMapFileLabel().getText().isNotEmpty(); },
        [&](juce::Component&) {
            labelAfterImport = dialog.getMapFileLabel().getText();
            dialog.getClearButton().triggerClick();
            return true;
        },
        [&](juce::Component&) { return x58316_file::tuneMapSize == 0; },
        [&](juce::Component& window) {
            labelAfterClear = dialog.getMapFileLabel().getText();
            return testsupport::clickButton(window, "OK");
        },
    });
    ui::ScopedModalDialog modal;
    EXPECT_EQ(ui::runProgramDialog(dialog, "import"), 1);
    EXPECT_TRUE(script.isComplete());
    EXPECT_EQ(labelAfterImport, "Twelve.kbm");
    EXPECT_EQ(labelAfterClear, "");
}

TEST_F(TuningDialogs, TheImportDialogShowsAMapLoadedBeforeItOpened)
{
    // Loads the map through the file layer, before the dialog exists.
    ASSERT_EQ(x58316_file::readTuneMapFile(write("Before.kbm", twelveKeyMap)), file::ReadError::noError);
    // Both import actions are null because the test only reads the label.
    TuningImportComponent dialog(nullptr, nullptr);
    // The label is filled asynchronously, so the check waits until it shows the file name.
    EXPECT_TRUE(testsupport::pumpMessagesUntil([&] { return dialog.getMapFileLabel().getText() == "Before.kbm"; }));
}

TEST_F(TuningDialogs, ImportFailuresAreShownOverTheOpenDialogAndChangeNothing)
{
    struct Case
    {
        const char* what;
        bool scala;
        const char* fileName;
        const char* content; // null: no such file
        const char* errorKey;
    };
    // The missing case has null content, so the file is named but never written.
    const Case cases[] = {
        { "broken Scala file", true, "broken.scl", "! broken.scl\n!\nno count here\n", "ReadErrorFailedToImportScalaData" },
        { "missing Scala file", true, "missing.scl", nullptr, "ReadErrorOpenFile" },
        { "broken map", false, "broken.kbm", "! broken.kbm\nnot a number\n", "ReadErrorFailedToImportMapData" },
    };
    for (const auto& c : cases)
    {
        const auto file = c.content != nullptr ? write(c.fileName, c.content) : folder.getFile(c.fileName);
        // A full copy of the library, compared afterwards to show that the failed import wrote
        // nothing.
        const LibraryData before = library();
        TuningImportComponent dialog(TuningImportComponent::makeScalaImport({ false, 0 }, [&] { return file; }),
                                     TuningImportComponent::makeMapImport([&] { return file; }));

        juce::String alertTitle, alertMessage;
        bool importDialogStillOpen = false;
        // The second step waits for an AlertDialogComponent to be foremost, then records its
        // title, its message and whether the import dialog still shows beneath it. The third step
        // waits for the import dialog to come back to the front and closes it with Escape.
        testsupport::NestedDialogScript script({
            [&](juce::Component&) {
                (c.scala ? dialog.getScalaImportButton() : dialog.getMapImportButton()).triggerClick();
                return true;
            },
            [&](juce::Component& foremost) {
                auto* alert = testsupport::findComponentOfClass<AlertDialogComponent>(foremost);
                if (alert == nullptr)
                    return false;
                alertTitle = foremost.getName();
                alertMessage = alert->getMessageEditor().getText();
                importDialogStillOpen = dialog.isShowing();
                return testsupport::clickButton(foremost, text("CommonOK"));
            },
            [&](juce::Component& foremost) {
                if (testsupport::findComponentOfClass<TuningImportComponent>(foremost) == nullptr)
                    return false;
                testsupport::pressEscape(foremost);
                return true;
            },
        });
        ui::ScopedModalDialog modal;
        EXPECT_EQ(ui::runProgramDialog(dialog, "import"), 0) << c.what;
        EXPECT_TRUE(script.isComplete()) << c.what;
        EXPECT_EQ(alertTitle, text("CommonErrorDialogTitle")) << c.what;
        EXPECT_EQ(alertMessage, text(c.errorKey)) << c.what;
        // Guards against a missing resource key, where both sides of the previous check would be
        // empty and so equal.
        EXPECT_FALSE(alertMessage.isEmpty()) << c.what;
        EXPECT_TRUE(importDialogStillOpen) << c.what;
        EXPECT_EQ(firstDifference(library(), before), "") << c.what;
        EXPECT_FALSE(undoManager().canUndo()) << c.what;
        EXPECT_EQ(x58316_file::tuneMapSize, 0) << c.what;
    }
}

TEST_F(TuningDialogs, AScalaImportFromTheDialogChangesTheEditedTuningAsOneStep)
{
    // Index 2 is user octave 3, and the { true, 2 } import is checked in getTuneOctData(2).
    x58316_data::selectedTuningIndex = 2; // user octave 3
    // Twelve equal steps of 100 cents, so entry i should land on semitone i with no fraction.
    const auto scale = write("equal.scl", "! equal.scl\n!\nTwelve equal\n12\n!\n100.\n200.\n300.\n400.\n500.\n"
                                          "600.\n700.\n800.\n900.\n1000.\n1100.\n2/1\n");
    TuningImportComponent dialog(TuningImportComponent::makeScalaImport({ true, 2 }, [&] { return scale; }), nullptr);
    testsupport::NestedDialogScript script({
        [&](juce::Component&) { return dialog.getScalaImportButton().triggerClick(), true; },
        [&](juce::Component&) { return undoManager().canUndo(); },
        [&](juce::Component& window) { return testsupport::pressEscape(window), true; },
    });
    ui::ScopedModalDialog modal;
    EXPECT_EQ(ui::runProgramDialog(dialog, "import"), 0);
    EXPECT_TRUE(script.isComplete());
    EXPECT_EQ(undoManager().getUndoDescription(), "PasteTuneOct");
    // Each entry is three bytes with the semitone first, so notes[i * 3] is the semitone of entry
    // i.
    const auto* notes = library().getTuneOctData(2).getNoteBytes();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(notes[i * 3], i) << i;
}
