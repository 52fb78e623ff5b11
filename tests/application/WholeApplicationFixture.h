/*
 * Runs the whole application in the test process on a virtual MIDI system with a simulated
 * instrument. SetUp forgets services and preferences and attaches the instrument to the virtual
 * MIDI. startApplication creates the startup process, initialises the application with
 * command-line arguments and pumps messages until the start reports done. quitApplication shuts
 * the application down and deletes the services. TearDown quits, drops the instrument and deletes
 * the preferences folder. Static helpers reach the main window, the program table and the library,
 * invoke menu commands and compare the library with the instrument's memory byte for byte.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "application/ApplicationLifecycle.h"
#include "application/ApplicationStartupProcess.h"
#include "data/DataCenter.h"
#include "menu/ApplicationMenuManager.h"
#include "platform/midi/simulator/SimulatedInstrument.h"
#include "preferences/PreferencesData.h"
#include "support/ApplicationServices.h"
#include "support/MessageLoop.h"
#include "support/TemporaryFolder.h"
#include "support/VirtualMidi.h"
#include "ui/MainAppWindow.h"
#include "ui/MainComponent.h"
#include "ui/MainWindowManager.h"
#include "ui/programlist/ProgramListComponent.h"
#include "ui/programlist/ProgramPaneComponent.h"

namespace testsupport
{
// The whole application in this process, on a virtual MIDI system with a
// simulated instrument, driven as a user drives it.
class WholeApplication : public testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::forgetApplicationServicesAndPreferences();
        // virtualMidi is declared before instrument, so it is destroyed after the instrument that
        // uses it.
        instrument = std::make_unique<platform::midi::SimulatedInstrument>(virtualMidi.get(), instrumentSettings);
    }

    void TearDown() override
    {
        // The application quits before the instrument it talks to is destroyed.
        quitApplication();
        instrument.reset();
        // Removing the preferences folder makes the next test's start a first run again.
        x58316_preferences::PreferencesData::getPreferencesFolder().deleteRecursively();
    }

    void startApplication(const juce::StringArray& arguments = {})
    {
        startup = std::make_unique<x58316_application::ApplicationStartupProcess>();
        x58316_application::initialiseApplication(*startup, arguments);
        // The scan finds the instrument; the completion then receives (or not).
        ASSERT_TRUE(testsupport::pumpMessagesUntil([this] { return startup->done; }, 20000));
        testsupport::pumpMessages(100);
    }

    void quitApplication()
    {
        // Returns at once when nothing was started or it already quit, so a test may quit itself
        // and TearDown may call this again.
        if (startup == nullptr)
            return;
        x58316_application::shutdownApplication();
        startup.reset();
        testsupport::deleteApplicationServices();
    }

    static MainComponent& mainComponent()
    {
        return x58316_ui::MainWindowManager::getInstance()->getWindow()->getMainComponent();
    }
    static ProgramListComponent& programTable() { return mainComponent().getProgramPane().getProgramList(); }
    static x58316_data::LibraryData& library() { return x58316_data::DataCenter::getInstance()->getLibraryData(); }

    static void invoke(int commandId)
    {
        auto& commands = x58316_menu::ApplicationMenuManager::getInstance()->getCommandManager();
        // Invoked synchronously, since the second argument false asks for no asynchronous
        // invocation; the pump then runs follow-up messages.
        commands.invoke(juce::ApplicationCommandTarget::InvocationInfo(commandId), false);
        testsupport::pumpMessages(50);
    }

    static bool libraryEqualsMemory(const x58316_data::LibraryData& source, const platform::midi::SimulatedInstrumentMemory& memory)
    {
        // Compares the raw bytes of each program, then of each user scale and user octave. The
        // first mismatch returns false.
        for (int i = 0; i < platform::midi::SimulatedInstrumentMemory::programCount; ++i)
            if (std::memcmp(source.getProgramData(i).image, memory.programs[(size_t) i].data(),
                            platform::midi::SimulatedInstrumentMemory::programSize) != 0)
                return false;
        for (int i = 0; i < platform::midi::SimulatedInstrumentMemory::userTuningCount; ++i)
            if (std::memcmp(source.getTuneScaleData(i).getNoteBytes(), memory.userScales[(size_t) i].data(),
                            platform::midi::SimulatedInstrumentMemory::userScaleSize) != 0
                || std::memcmp(source.getTuneOctData(i).getNoteBytes(), memory.userOctaves[(size_t) i].data(),
                               platform::midi::SimulatedInstrumentMemory::userOctaveSize) != 0)
                return false;
        return true;
    }

    // Set before SetUp to make the instrument otherwise.
    platform::midi::SimulatedInstrument::Settings instrumentSettings;
    testsupport::ScopedVirtualMidi virtualMidi;
    std::unique_ptr<platform::midi::SimulatedInstrument> instrument;
    std::unique_ptr<x58316_application::ApplicationStartupProcess> startup;
    testsupport::TemporaryFolder folder;
};
} // namespace testsupport
