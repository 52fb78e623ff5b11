#include <gtest/gtest.h>

#include "application/CommandLineReadiness.h"
#include "support/HelperProcess.h"
#include "ui/ModalDialogState.h"

namespace
{
using Readiness = platform::SingleInstanceChannel::Readiness;
using x58316_application::commandLineReadiness;

// A later launch's command line is taken unless a dialog is open.
TEST(CommandLineReadiness, TakesCommandLinesUnlessADialogIsOpen)
{
    auto* dialogs = ui::ModalDialogState::getInstance();
    ASSERT_FALSE(dialogs->isModal());
    EXPECT_EQ(commandLineReadiness(), Readiness::takes);
    {
        ui::ScopedModalDialog dialog;
        EXPECT_EQ(commandLineReadiness(), Readiness::dialogOpen);
    }
    EXPECT_EQ(commandLineReadiness(), Readiness::takes);
}

// Once the message loop has been told to stop the instance is ending, with
// or without a dialog: closing the dialog would not let a launch in. The
// stop cannot be taken back, so it happens in a process of its own.
TEST(CommandLineReadiness, AnInstanceToldToStopIsEndingEvenWithADialogOpen)
{
    testsupport::HelperProcess helper("CommandLineReadinessHelper.DISABLED_StopWithADialogOpen", {});
    ASSERT_TRUE(helper.hasStarted());
    EXPECT_TRUE(helper.finishedWell());
}

// Helper (run only by the test above, in its own process).
TEST(CommandLineReadinessHelper, DISABLED_StopWithADialogOpen)
{
    juce::MessageManager::getInstance()->stopDispatchLoop();
    EXPECT_EQ(commandLineReadiness(), Readiness::ending);
    ui::ScopedModalDialog dialog;
    EXPECT_EQ(commandLineReadiness(), Readiness::ending);
}
} // namespace
