#include <gtest/gtest.h>

#include "midi/MidiCommunicationManager.h"
#include "midi/ProtocolTimeout.h"

using x58316_midi::MidiCommunicationManager;

TEST(MidiCommunicationManager, StartsUnsuspendedAndEndsItsTransmittersWhenDeleted)
{
    // Without a device manager there is no port: every transmission ends by
    // time-out, which the teardown waits for.
    midi::setProtocolTimeoutScaleForTesting(0.01);
    auto* manager = MidiCommunicationManager::getInstance();
    EXPECT_FALSE(manager->isSuspended());
    manager->setSuspended(true);
    EXPECT_TRUE(manager->isSuspended());
    manager->setSuspended(false);

    // Threads running or just started when the manager goes are ended first.
    manager->queueCurrentProgram(x58316_data::ProgramData());
    manager->queueCurrentTuneScale(x58316_data::TuneScaleData());
    manager->queueCurrentTuneOct(x58316_data::TuneOctData());
    delete manager;
    EXPECT_FALSE(MidiCommunicationManager::hasInstance());

    manager = MidiCommunicationManager::getInstance();
    manager->queueCurrentProgram(x58316_data::ProgramData());
    manager->stopTransmitters();
    delete manager;
    midi::setProtocolTimeoutScaleForTesting(1.0);
}
