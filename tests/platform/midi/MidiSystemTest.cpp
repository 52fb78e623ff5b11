/*
 * Checks that with no MIDI backend the application's port object keeps working: its client is
 * created, the backend is "none", no ports exist, none opens, and sending is harmless.
 */
#include <gtest/gtest.h>

#include "midi/CDWXMidi.h"
#include "platform/midi/MidiSystem.h"
#include "platform/midi/alsa/AlsaMidiSystem.h"

TEST(MidiSystem, WithoutASequencerTheApplicationSeesNoPortsAndGoesOn)
{
    if (platform::midi::AlsaMidiSystem::open() != nullptr)
        GTEST_SKIP() << "this machine has a MIDI sequencer";

    // installBackend returns the backend it replaces, which is put back at the end, after the
    // inner scope has destroyed the port.
    auto previous = platform::midi::installBackend(nullptr);
    {
        CDWXMidi port;
        EXPECT_TRUE(port.createClient("MidiDevice"));
        EXPECT_EQ(platform::midi::getDefaultBackendName(), "none");
        EXPECT_EQ(CDWXMidi::getNumberOfSources(), 0);
        EXPECT_EQ(CDWXMidi::getNumberOfDestinations(), 0);
        EXPECT_FALSE(port.openInput(0));
        EXPECT_FALSE(port.openOutput(0));
        const uint8_t inquiry[] = { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
        port.sendMessage(inquiry, 6);
    }
    platform::midi::installBackend(previous);
}
