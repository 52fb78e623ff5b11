// The program's file choosers with the desktop's chooser program: a stand-in
// first on PATH answers, and the answer is checked before anything uses it.

#include <gtest/gtest.h>

#include "support/AlertRecorder.h"
#include "support/DesktopInput.h"
#include "support/DisplayServerView.h"
#include "support/QueuedInput.h"
#include "support/ScopedEnvironment.h"
#include "support/StandInChooser.h"
#include "support/TemporaryFolder.h"
#include "support/TimerSteps.h"
#include "ui/CDWXResource.h"
#include "ui/FileChoice.h"
#include "ui/ModalDialogState.h"

namespace
{
using testsupport::AlertRecorder;

juce::String text(const char* key)
{
    return CDWXResource::getString(key);
}

TEST(FileChoiceWithTheDesktopChooser, AnAnswerNamingNoFileExactlyShowsTheOpenOrWriteErrorAndGivesNothing)
{
    testsupport::TemporaryFolder folder;
    testsupport::StandInChooser zenity(folder.getFolder(), "zenity");
    testsupport::ScopedEnvironment environment;
    zenity.putFirstOnPath(environment);
    const auto chosen = folder.getFile("chosen.qarnlib");

    const struct
    {
        const char* what;
        std::string output;
        int flags;
        const char* errorKey; // null: no error
        bool givesChosen;
    } cases[] = {
        { "(null) for open", "(null)\n", ui::FileChoiceFlags::open, "ReadErrorOpenFile", false },
        { "(null) for open several", "(null)\n", ui::FileChoiceFlags::openSeveral, "ReadErrorOpenFile", false },
        { "(null) for save", "(null)\n", ui::FileChoiceFlags::save, "WriteErrorOpenFile", false },
        { "relative name for save", "chosen.qarnlib\n", ui::FileChoiceFlags::save, "WriteErrorOpenFile", false },
        { "malformed UTF-8 for open", "/tmp/ov\xc0\xae/a\n", ui::FileChoiceFlags::open, "ReadErrorOpenFile", false },
        { "absolute name", chosen.getFullPathName().toStdString() + "\n", ui::FileChoiceFlags::save, nullptr, true },
        { "first of several", chosen.getFullPathName().toStdString() + "///tmp/other\n",
          ui::FileChoiceFlags::openSeveral, nullptr, true },
    };
    for (const auto& c : cases)
    {
        zenity.answerWith(c.output);
        AlertRecorder alert;

        const auto answer = ui::chooseFile("FileSaveLibraryTitle", "*.qarnlib", c.flags);

        EXPECT_EQ(answer.has_value(), c.givesChosen) << c.what;
        if (answer)
            EXPECT_EQ(*answer, chosen) << c.what;
        EXPECT_EQ(alert.shown(), c.errorKey != nullptr) << c.what;
        if (c.errorKey != nullptr)
        {
            EXPECT_EQ(alert.title, text("CommonErrorDialogTitle")) << c.what;
            EXPECT_EQ(alert.message, text(c.errorKey)) << c.what;
        }
        EXPECT_TRUE(zenity.getArguments().contains("--title=" + text("FileSaveLibraryTitle"))) << c.what;
        EXPECT_FALSE(ui::ModalDialogState::getInstance()->isModal()) << c.what;
    }
}
// A folder is no file to write: a save that added the extension to its name
// would write beside it unasked. Its form, the folder itself or a link to it.
TEST(FileChoiceWithTheDesktopChooser, AnAnswerNamingAFolderShowsTheWriteErrorAndGivesNothing)
{
    testsupport::TemporaryFolder folder;
    testsupport::StandInChooser zenity(folder.getFolder(), "zenity");
    testsupport::ScopedEnvironment environment;
    zenity.putFirstOnPath(environment);
    const auto sub = folder.getFile("sub");
    ASSERT_TRUE(sub.createDirectory());
    const auto link = folder.getFile("link");
    ASSERT_TRUE(sub.createSymbolicLink(link, true));
    const auto named = [](const juce::File& file, const char* end) {
        return file.getFullPathName().toStdString() + end;
    };

    const struct
    {
        const char* what;
        std::string output;
        juce::File beside; // where a save with the extension added would write
    } cases[] = {
        { "a folder", named(sub, "\n"), folder.getFile("sub.qarnlib") },
        { "a folder ending with /", named(sub, "/\n"), folder.getFile("sub.qarnlib") },
        { "a link to a folder", named(link, "\n"), folder.getFile("link.qarnlib") },
    };
    for (const auto& c : cases)
    {
        zenity.answerWith(c.output);
        AlertRecorder alert;

        const auto answer = ui::chooseFileToSave("FileSaveLibraryTitle", ".qarnlib");

        EXPECT_FALSE(answer.has_value()) << c.what << ": " << (answer ? answer->getFullPathName() : "");
        EXPECT_TRUE(alert.shown()) << c.what;
        EXPECT_EQ(alert.message, text("WriteErrorOpenFile")) << c.what;
        EXPECT_FALSE(c.beside.exists()) << c.what;
        EXPECT_FALSE(ui::ModalDialogState::getInstance()->isModal()) << c.what;
    }
    EXPECT_EQ(sub.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0);
}
// A chooser that writes without end is ended, its answer refused with the
// open error, and the program is out of its chooser state. It stops by itself
// only after 30 s and then leaves a mark (see DesktopFileChooserTest).
TEST(FileChoiceWithTheDesktopChooser, AChooserThatWritesWithoutEndIsEndedAndItsAnswerRefused)
{
    testsupport::TemporaryFolder folder;
    testsupport::StandInChooser zenity(folder.getFolder(), "zenity");
    testsupport::ScopedEnvironment environment;
    zenity.putFirstOnPath(environment);
    const auto itself = folder.getFile("ended-by-itself");
    zenity.runInstead("/usr/bin/timeout 30 /usr/bin/yes /tmp/a\n: > '" + itself.getFullPathName() + "'\n");
    AlertRecorder alert;

    const auto answer = ui::chooseFile("FileOpenLibraryTitle", "*.qarnlib", ui::FileChoiceFlags::open);

    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(alert.shown());
    EXPECT_EQ(alert.message, text("ReadErrorOpenFile"));
    EXPECT_FALSE(itself.exists()) << "the chooser was not ended";
    EXPECT_FALSE(ui::ModalDialogState::getInstance()->isModal());
}
// zenity's file chooser does not take the window given to it: its window is
// made transient for the window that asked once it shows. The window made
// transient is the one the chooser's own process made, even when another
// client shows a window claiming the chooser's process number first (its
// _NET_WM_PID, which any client may write): that one is left alone, and the
// chooser's own is still looked for. A window the chooser shows after its
// first is gone is made transient too. The stand-in shows a window of its own
// process (tests/chooserwindow) and answers once it is transient for a
// window, or after 15 s.
TEST(FileChoiceWithTheDesktopChooser, TheChoosersOwnWindowIsMadeTransientForTheWindowThatAsked)
{
    const struct
    {
        const char* what;
        const char* options;
    } cases[] = {
        { "the chooser's window alone", "" },
        { "another window claims the chooser's process first", "--impostor-first" },
        { "the chooser shows another window once its first is transient", "--again" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        testsupport::TemporaryFolder folder;
        testsupport::StandInChooser zenity(folder.getFolder(), "zenity");
        testsupport::ScopedEnvironment environment;
        zenity.putFirstOnPath(environment);
        zenity.showWindowOfItsOwn(c.options);
        const auto chosen = folder.getFile("chosen.qarnlib");
        zenity.answerWith(chosen.getFullPathName().toStdString() + "\n");

        juce::DocumentWindow asking("asking", juce::Colours::white, 0, true);
        asking.setBounds(100, 100, 300, 200);
        asking.setVisible(true);
        const auto askingId = testsupport::nativeWindowOf(asking);

        const auto answer = ui::chooseFile("FileOpenLibraryTitle", "*.qarnlib", ui::FileChoiceFlags::open);

        EXPECT_EQ(answer, std::optional<juce::File>(chosen));
        EXPECT_TRUE(zenity.getArguments().contains("--attach=" + juce::String(askingId)))
            << zenity.getArguments().joinIntoString(" ");
        const auto seen = zenity.windowReport();
        ASSERT_TRUE(seen.has_value()) << "the stand-in showed no window";
        EXPECT_EQ(seen->owner, askingId) << "the chooser's own window is not transient for the window that asked";
        EXPECT_EQ(seen->impostorOwner, 0u) << "a window claiming the chooser's process was made transient";
    }
}

// While the desktop's chooser is open, the window that asked takes no clicks
// and no keys, as under a modal dialog of ours; a click or a key there brings
// the chooser's window forward with the keyboard focus. The asking window
// holds a button and a text editor; with the keyboard focus given to the
// window by another program, the user clicks the button, and types. Each
// time the input is read into the client library's queue at once, as any of
// the framework's round trips may read it on the way: it is handled all the
// same while the chooser is waited for.
TEST(FileChoiceWithTheDesktopChooser, TheWindowThatAskedTakesNoClicksOrKeysWhileTheChooserIsOpen)
{
    testsupport::TemporaryFolder folder;
    testsupport::StandInChooser zenity(folder.getFolder(), "zenity");
    testsupport::ScopedEnvironment environment;
    zenity.putFirstOnPath(environment);
    const auto told = folder.getFile("answer-now");
    zenity.showWindowOfItsOwn("--until '" + told.getFullPathName() + "'");
    const auto chosen = folder.getFile("chosen.qarnlib");
    zenity.answerWith(chosen.getFullPathName().toStdString() + "\n");
    testsupport::DisplayServerView server;
    testsupport::DesktopInput desktop;
    ASSERT_TRUE(server.isConnected() && desktop.isConnected());

    juce::Component content;
    juce::TextButton button("button");
    juce::TextEditor editor;
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };
    content.setSize(400, 200);
    button.setBounds(10, 10, 180, 180);
    editor.setBounds(210, 10, 180, 180);
    content.addAndMakeVisible(button);
    content.addAndMakeVisible(editor);
    juce::DocumentWindow asking("asking", juce::Colours::white, 0, true);
    asking.setContentNonOwned(&content, true);
    asking.setTopLeftPosition(100, 100);
    asking.setVisible(true);
    editor.grabKeyboardFocus();
    const auto askingId = testsupport::nativeWindowOf(asking);

    // The user's steps, each once the server shows what the one before
    // should have done; the chooser answers after the last, or once a step
    // has waited ten seconds in vain.
    unsigned long chooser = 0;
    juce::StringArray missed;
    const std::vector<std::pair<juce::String, std::function<bool()>>> steps {
        { "the chooser's window shown transient",
          [&] {
              const auto seen = zenity.windowReport();
              chooser = seen && seen->owner == askingId ? seen->window : 0;
              return chooser != 0;
          } },
        // The server takes the focus and the input in that order, so the
        // click and the key reach the asking window whatever the program
        // does on the focus.
        { "a click on the asking window's button",
          [&] {
              const auto centre = button.getScreenBounds().getCentre();
              desktop.focusDirectly(askingId);
              desktop.placePointer(centre.x, centre.y);
              desktop.click();
              testsupport::readSentInputIntoQueue();
              return true;
          } },
        { "the chooser focused after the click",
          [&] {
              if (server.focusedWindow() != chooser)
                  return false;
              desktop.focusDirectly(askingId);
              desktop.pressKey("x");
              testsupport::readSentInputIntoQueue();
              return true;
          } },
        { "the chooser focused after the key", [&] { return server.focusedWindow() == chooser; } },
    };
    size_t next = 0;
    auto since = juce::Time::getMillisecondCounter();
    testsupport::TimerSteps run([&] {
        if (next < steps.size() && steps[next].second())
        {
            ++next;
            since = juce::Time::getMillisecondCounter();
        }
        else if (next < steps.size() && juce::Time::getMillisecondCounter() - since > 10000)
        {
            missed.add(steps[next].first);
            ++next;
            since = juce::Time::getMillisecondCounter();
        }
        if (next == steps.size())
            told.create();
    });

    EXPECT_EQ(ui::chooseFile("FileOpenLibraryTitle", "*.qarnlib", ui::FileChoiceFlags::open),
              std::optional<juce::File>(chosen));
    EXPECT_TRUE(missed.isEmpty()) << "never seen: " << missed.joinIntoString("; ");
    EXPECT_EQ(clicks, 0) << "the asking window took a click while the chooser was open";
    EXPECT_TRUE(editor.isEmpty()) << "the asking window took a key while the chooser was open: "
                                  << editor.getText();
}
} // namespace
