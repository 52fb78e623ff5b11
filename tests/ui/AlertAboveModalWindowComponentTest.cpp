// A window of ours shown while another of ours is modal shows above that
// window under every window manager: the window manager is told before the
// window is mapped that it belongs to the modal window. Here the error alert
// of a chooser's unusable answer, asked for from inside the Import Scala
// Tuning dialog, with the desktop's chooser program (a stand-in) answering;
// and the built-in chooser, shown there when the desktop has no chooser
// program.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "application/ApplicationFileOperationsFixture.h"
#include "menu/ApplicationMenuCommands.h"
#include "menu/FileCommands.h"
#include "platform/WindowSystemEventPump.h"
#include "support/DialogContentRun.h"
#include "support/DisplayServerView.h"
#include "support/ModalDialogDriver.h"
#include "support/ScopedEnvironment.h"
#include "support/StandInChooser.h"
#include "ui/AlertDialogComponent.h"
#include "ui/CDWXResource.h"
#include "ui/tuningeditor/TuningImportComponent.h"

#include <optional>

namespace
{
// The stacking is taken once it has not changed for a while: the framework
// and the window manager raise and restack windows in turn as one is shown.
// A generous bound, not a measure of speed.
constexpr juce::uint32 settledMilliseconds = 500;
constexpr juce::uint32 stackingWaitMilliseconds = 8000;

class AlertAboveModalWindow : public testsupport::ApplicationFileOperationsFixture
{
protected:
    void SetUp() override
    {
        ApplicationFileOperationsFixture::SetUp();
        testsupport::prepareDialogFonts();
        zenity.putFirstOnPath(environment);
    }

    void TearDown() override
    {
        testsupport::expectNoDialogLeftOpen();
        ApplicationFileOperationsFixture::TearDown();
    }

    testsupport::StandInChooser zenity { folder.getFolder(), "zenity" };
    testsupport::ScopedEnvironment environment;
};

// Runs steps on the foremost modal window once the display server shows it,
// each every few milliseconds until it returns true. A window manager need
// not activate a window the program shows on its own, without a user's
// event, so activation is not waited for. Windows still modal fifteen
// seconds after the last step went through are closed with -1.
class ShownWindowSteps : private juce::Timer
{
public:
    using Step = std::function<bool(juce::Component& foremost)>;

    ShownWindowSteps(testsupport::DisplayServerView& serverToAsk, std::vector<Step> stepsToRun)
        : server(serverToAsk), steps(std::move(stepsToRun)), idleSince(juce::Time::getMillisecondCounter())
    {
        startTimer(5);
    }
    ~ShownWindowSteps() override { stopTimer(); }

    bool isComplete() const noexcept { return nextStep == steps.size(); }

private:
    void timerCallback() override
    {
        auto* foremost = juce::Component::getCurrentlyModalComponent();
        const bool shown = foremost != nullptr && foremost->isShowing()
                           && server.contentOf(testsupport::nativeWindowOf(*foremost)).has_value();
        if (shown && nextStep < steps.size() && steps[nextStep](*foremost))
        {
            ++nextStep;
            idleSince = juce::Time::getMillisecondCounter();
        }
        else if (juce::Time::getMillisecondCounter() - idleSince > 15000)
        {
            stopTimer();
            for (int i = 0; i < juce::Component::getNumCurrentlyModalComponents(); ++i)
                if (auto* modal = juce::Component::getCurrentlyModalComponent(i))
                    modal->exitModalState(-1);
        }
    }

    testsupport::DisplayServerView& server;
    std::vector<Step> steps;
    size_t nextStep = 0;
    juce::uint32 idleSince;
    platform::WindowSystemEventPump eventPump;
};

// What the display server showed of a window that came up inside the Import
// Scala Tuning dialog, once the window's stacking had settled.
struct WindowInsideTheDialog
{
    unsigned long dialog = 0;
    unsigned long window = 0;
    unsigned long owner = 0; // the window it is transient for, or 0
    bool isAbove = false;    // stacked above the dialog
    std::optional<juce::Rectangle<int>> content;
};

// Opens the Import Scala Tuning dialog, clicks its Scala Import button, and
// watches the first window isTheWindow takes, then closes it with the button
// of that text, and the dialog with OK.
WindowInsideTheDialog showInsideTheImportDialog(testsupport::DisplayServerView& server,
                                                const std::function<bool(juce::Component&)>& isTheWindow,
                                                const juce::String& closingButton)
{
    WindowInsideTheDialog seen;
    juce::uint32 windowSeen = 0, stackingSince = 0;
    ShownWindowSteps script(server, {
        [&](juce::Component& window) {
            auto* import = testsupport::findComponentOfClass<TuningImportComponent>(window);
            if (import == nullptr)
                return false;
            seen.dialog = testsupport::nativeWindowOf(window);
            import->getScalaImportButton().triggerClick();
            return true;
        },
        [&](juce::Component& foremost) {
            if (!isTheWindow(foremost))
                return false;
            const auto now = juce::Time::getMillisecondCounter();
            if (windowSeen == 0)
                windowSeen = now;
            seen.window = testsupport::nativeWindowOf(foremost);
            seen.owner = server.transientFor(seen.window);
            seen.content = server.contentOf(seen.window);
            const bool above = server.isStackedAbove(seen.window, seen.dialog);
            if (above != seen.isAbove || stackingSince == 0)
                stackingSince = now;
            seen.isAbove = above;
            const bool settled = now - stackingSince >= settledMilliseconds;
            return (settled || now - windowSeen > stackingWaitMilliseconds)
                   && testsupport::clickButton(foremost, closingButton);
        },
        [&](juce::Component& foremost) {
            if (testsupport::findComponentOfClass<TuningImportComponent>(foremost) == nullptr)
                return false;
            return testsupport::clickButton(foremost, "OK");
        },
    });
    x58316_menu::ApplicationMenuCommands commands;
    EXPECT_TRUE(x58316_menu::performFileImportTuningWindow(commands));
    EXPECT_TRUE(script.isComplete());
    return seen;
}

TEST_F(AlertAboveModalWindow, AChoosersRefusedAnswerInsideTheImportDialogShowsItsErrorAboveTheDialog)
{
    zenity.answerWith("(null)\n");
    testsupport::DisplayServerView server;
    ASSERT_TRUE(server.isConnected());

    const auto alert = showInsideTheImportDialog(
        server,
        [](juce::Component& window) {
            return testsupport::findComponentOfClass<AlertDialogComponent>(window) != nullptr;
        },
        CDWXResource::getString("CommonOK"));

    ASSERT_NE(alert.dialog, 0u);
    ASSERT_NE(alert.window, 0u) << "no error alert after the chooser answered (null)";
    EXPECT_TRUE(alert.isAbove) << "the alert is stacked under the dialog it belongs to";
    EXPECT_EQ(alert.owner, alert.dialog) << "the alert is not transient for the dialog";
    // The chooser too belongs to the dialog, not to the main window.
    EXPECT_TRUE(zenity.getArguments().contains("--attach=" + juce::String(alert.dialog)))
        << zenity.getArguments().joinIntoString(" ");
}

// The built-in chooser is a window of ours like the others: asked for from
// inside a dialog, it belongs to the dialog and shows above it, centred on
// the main display at the framework's default size for a chooser.
TEST_F(AlertAboveModalWindow, TheBuiltInChooserInsideTheImportDialogShowsAboveTheDialogCentred)
{
    // No chooser program anywhere on PATH, whatever the machine has.
    const auto emptyFolder = folder.getFolder().getChildFile("no-programs");
    ASSERT_TRUE(emptyFolder.createDirectory());
    environment.set("PATH", emptyFolder.getFullPathName().toRawUTF8());
    testsupport::DisplayServerView server;
    ASSERT_TRUE(server.isConnected());

    const auto chooser = showInsideTheImportDialog(
        server,
        [](juce::Component& window) { return dynamic_cast<juce::FileChooserDialogBox*>(&window) != nullptr; },
        TRANS("Cancel"));

    ASSERT_NE(chooser.dialog, 0u);
    ASSERT_NE(chooser.window, 0u) << "no built-in chooser from the dialog's Import button";
    EXPECT_EQ(chooser.owner, chooser.dialog) << "the chooser is not transient for the dialog";
    EXPECT_TRUE(chooser.isAbove) << "the chooser is stacked under the dialog it belongs to";
    // Where the window manager lets windows go, else the whole screen.
    const auto screen = server.workArea().value_or(
        juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea);
    ASSERT_TRUE(chooser.content.has_value());
    EXPECT_EQ(chooser.content->getWidth(), 600);
    EXPECT_EQ(chooser.content->getHeight(), 500);
    EXPECT_NEAR(chooser.content->getCentreX(), screen.getCentreX(), 1) << "the chooser is not centred";
    EXPECT_NEAR(chooser.content->getCentreY(), screen.getCentreY(), 1) << "the chooser is not centred";
}
} // namespace
