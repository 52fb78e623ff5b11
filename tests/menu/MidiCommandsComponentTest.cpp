#include <gtest/gtest.h>

#include <cstring>

#include "menu/ApplicationMenuCommands.h"
#include "menu/MidiCommands.h"
#include "midi/MidiCommunicationManager.h"
#include "midi/ProtocolTimeout.h"
#include "support/InstrumentBench.h"
#include "support/LibraryEditFixture.h"
#include "support/ModalWindowScript.h"
#include "ui/ModalDialogState.h"

using x58316_midi::MidiCommunicationManager;

namespace
{
// Receive All against the simulated instrument, run as the menu runs it.
class ReceiveAll : public testsupport::LibraryEditFixture
{
protected:
    void SetUp() override
    {
        LibraryEditFixture::SetUp();
        ASSERT_TRUE(bench.portsAreOpen());
    }

    void TearDown() override
    {
        midi::setProtocolTimeoutScaleForTesting(1.0);
        delete ui::ModalDialogState::getInstance();
        LibraryEditFixture::TearDown();
    }

    // Runs the command; the step sees the progress dialog until it returns true.
    void receive(testsupport::ModalWindowScript::Step step)
    {
        testsupport::ModalWindowScript script({ [&, step](juce::Component& window) {
            suspendedWhileShown = MidiCommunicationManager::getInstance()->isSuspended();
            return step(window);
        } });
        EXPECT_TRUE(x58316_menu::performMidiReceiveLibrary(commands));
        EXPECT_TRUE(script.windowWasShown());
        EXPECT_FALSE(script.windowHadToBeForcedClosed());
        EXPECT_FALSE(MidiCommunicationManager::getInstance()->isSuspended()) << "suspended only while it runs";
    }

    testsupport::InstrumentBench bench;
    x58316_menu::ApplicationMenuCommands commands;
    bool suspendedWhileShown = false;
};
} // namespace

TEST_F(ReceiveAll, ReplacesTheLibraryAsOneUndoableStep)
{
    // Replies a little late, so that the dialog is on screen for a while.
    platform::midi::SimulatedInstrumentFaults late;
    late.replyDelayMilliseconds = 2;
    bench.getInstrument().setFaults(late);
    const auto before = library();

    receive([](juce::Component&) { return true; });

    EXPECT_TRUE(suspendedWhileShown);
    const auto memory = bench.getInstrument().getMemory();
    for (int n : { 0, 41, 99 })
        EXPECT_EQ(std::memcmp(library().getProgramData(n).image, memory.programs[(size_t) n].data(), 448), 0) << n;
    EXPECT_EQ(undoManager().getUndoDescription(), "Receive Library");

    undoManager().undo();
    EXPECT_EQ(testsupport::firstDifference(library(), before), "");
    EXPECT_FALSE(undoManager().canUndo()) << "one step";
}

TEST_F(ReceiveAll, AFailedReceiveChangesNothing)
{
    midi::setProtocolTimeoutScaleForTesting(0.02);
    platform::midi::SimulatedInstrumentFaults silent;
    silent.silent = true;
    bench.getInstrument().setFaults(silent);
    const auto before = library();

    receive([](juce::Component& window) {
        auto* ok = testsupport::findNamedComponent<juce::Button>(window, "Button");
        if (ok == nullptr || !ok->isVisible() || !ok->isEnabled())
            return false;
        ok->triggerClick();
        return true;
    });

    EXPECT_EQ(testsupport::firstDifference(library(), before), "");
    EXPECT_FALSE(undoManager().canUndo());
}
