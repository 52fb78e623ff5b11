#pragma once

#include "midi/MidiCommunicationTask.h"

namespace x58316_midi
{
// Asks every device on the port who it is and checks that this instrument
// answered. On success `channel` holds the MIDI channel the instrument
// answered on; every later task of the operation is built with it.
class DeviceInquiry : public MidiCommunicationTask
{
public:
    // The channel starts at 0 until an inquiry succeeds.
    explicit DeviceInquiry(CDWXMidi* port, int channel = 0);
    ~DeviceInquiry() override;

    // 0, 3 (no identity reply within 3000 ms) or 4 (another maker or family
    // answered; the channel is not learned).
    int inquire();
};
} // namespace x58316_midi
