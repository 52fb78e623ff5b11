// The program's file choosers with the desktop's chooser program: a stand-in
// first on PATH answers, and the answer is checked before anything uses it.

#include <gtest/gtest.h>

#include "support/AlertRecorder.h"
#include "support/DisplayServerView.h"
#include "support/ScopedEnvironment.h"
#include "support/StandInChooser.h"
#include "support/TemporaryFolder.h"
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
// made transient for the window that asked once it shows. Here the chooser's
// window is one of the test's, which the stand-in claims as its own by its
// process number, as the real program's window carries it; the stand-in
// answers once its window is transient for something (10 s at most).
TEST(FileChoiceWithTheDesktopChooser, TheChoosersWindowIsMadeTransientForTheWindowThatAsked)
{
    testsupport::TemporaryFolder folder;
    testsupport::StandInChooser zenity(folder.getFolder(), "zenity");
    testsupport::ScopedEnvironment environment;
    zenity.putFirstOnPath(environment);
    testsupport::DisplayServerView server;
    ASSERT_TRUE(server.isConnected());

    juce::DocumentWindow asking("asking", juce::Colours::white, 0, true);
    asking.setBounds(100, 100, 300, 200);
    asking.setVisible(true);
    juce::Component choosersWindow;
    choosersWindow.setBounds(200, 150, 300, 200);
    choosersWindow.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
    choosersWindow.setVisible(true);
    const auto askingId = testsupport::nativeWindowOf(asking), choosersId = testsupport::nativeWindowOf(choosersWindow);
    ASSERT_TRUE(server.waitForSize(choosersId, { 300, 200 }, 10000));
    const auto chosen = folder.getFile("chosen.qarnlib");
    const auto window = juce::String(choosersId);
    zenity.runInstead("/usr/bin/xprop -id " + window + " -f _NET_WM_PID 32c -set _NET_WM_PID $$\n"
                      + "i=0; until /usr/bin/xprop -id " + window
                      + " WM_TRANSIENT_FOR | /bin/grep -q 'window id' || [ $i -ge 200 ]; do /bin/sleep 0.05; "
                        "i=$((i+1)); done\n"
                      + "echo '" + chosen.getFullPathName() + "'\n");

    const auto answer = ui::chooseFile("FileOpenLibraryTitle", "*.qarnlib", ui::FileChoiceFlags::open);

    EXPECT_EQ(answer, std::optional<juce::File>(chosen));
    EXPECT_TRUE(zenity.getArguments().contains("--attach=" + juce::String(askingId)))
        << zenity.getArguments().joinIntoString(" ");
    EXPECT_EQ(server.transientFor(choosersId), askingId);
}
} // namespace
