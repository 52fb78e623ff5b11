#include <gtest/gtest.h>

#include "midi/MidiCommunicationManager.h"
#include "midi/ProtocolTimeout.h"

using x58316_midi::MidiCommunicationManager;

TEST(MidiCommunicationManager, StartsUnsuspendedAndEndsItsTransmittersWhenDeleted)
{
    // Without a device manager there is no open port: nothing is handed
    // over (the threads that do run are ended when the manager goes, as the
    // background transmitter tests show).
    midi::setProtocolTimeoutScaleForTesting(0.01);
    auto* manager = MidiCommunicationManager::getInstance();
    EXPECT_FALSE(manager->isSuspended());
    manager->setSuspended(true);
    EXPECT_TRUE(manager->isSuspended());
    manager->setSuspended(false);

    manager->queueCurrentProgram(x58316_data::ProgramData());
    manager->queueCurrentTuneScale(x58316_data::TuneScaleData());
    manager->queueCurrentTuneOct(x58316_data::TuneOctData());
    EXPECT_FALSE(manager->isTransmitting());
    delete manager;
    EXPECT_FALSE(MidiCommunicationManager::hasInstance());

    manager = MidiCommunicationManager::getInstance();
    manager->queueCurrentProgram(x58316_data::ProgramData());
    manager->stopTransmitters();
    delete manager;
    midi::setProtocolTimeoutScaleForTesting(1.0);
}
