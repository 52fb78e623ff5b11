// A window of ours shown while another of ours is modal shows above that
// window under every window manager: the window manager is told before the
// window is mapped that it belongs to the modal window. Here the error alert
// of a chooser's unusable answer, asked for from inside the Import Scala
// Tuning dialog, with the desktop's chooser program (a stand-in) answering.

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

TEST_F(AlertAboveModalWindow, AChoosersRefusedAnswerInsideTheImportDialogShowsItsErrorAboveTheDialog)
{
    zenity.answerWith("(null)\n");
    testsupport::DisplayServerView server;
    ASSERT_TRUE(server.isConnected());

    unsigned long dialogWindow = 0, alertWindow = 0, alertOwner = 0;
    bool alertAbove = false;
    juce::uint32 alertSeen = 0, stackingSince = 0;
    ShownWindowSteps script(server, {
        [&](juce::Component& window) {
            auto* import = testsupport::findComponentOfClass<TuningImportComponent>(window);
            if (import == nullptr)
                return false;
            dialogWindow = testsupport::nativeWindowOf(window);
            import->getScalaImportButton().triggerClick();
            return true;
        },
        [&](juce::Component& foremost) {
            if (testsupport::findComponentOfClass<AlertDialogComponent>(foremost) == nullptr)
                return false;
            const auto now = juce::Time::getMillisecondCounter();
            if (alertSeen == 0)
                alertSeen = now;
            alertWindow = testsupport::nativeWindowOf(foremost);
            alertOwner = server.transientFor(alertWindow);
            const bool above = server.isStackedAbove(alertWindow, dialogWindow);
            if (above != alertAbove || stackingSince == 0)
                stackingSince = now;
            alertAbove = above;
            const bool settled = now - stackingSince >= settledMilliseconds;
            return (settled || now - alertSeen > stackingWaitMilliseconds)
                   && testsupport::clickButton(foremost, CDWXResource::getString("CommonOK"));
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
    ASSERT_NE(dialogWindow, 0u);
    ASSERT_NE(alertWindow, 0u) << "no error alert after the chooser answered (null)";
    EXPECT_TRUE(alertAbove) << "the alert is stacked under the dialog it belongs to";
    EXPECT_EQ(alertOwner, dialogWindow) << "the alert is not transient for the dialog";
    // The chooser too belongs to the dialog, not to the main window.
    EXPECT_TRUE(zenity.getArguments().contains("--attach=" + juce::String(dialogWindow)))
        << zenity.getArguments().joinIntoString(" ");
}
} // namespace
