#pragma once

#include <cstdint>

#include "midi/CDWXMidiMessage.h"

class CDWXMidi;

// Receives what arrives on the port wrapper's input. Every call comes on a
// thread of the MIDI layer while the wrapper holds its listener lock; a
// listener copies what it keeps and returns quickly. Every operation does
// nothing unless overridden.
class CDWXMidiListener
{
public:
    virtual ~CDWXMidiListener() = default;

    // A complete message other than system exclusive, including every
    // real-time byte (0xF8 to 0xFF) as a one-byte message, also one met
    // inside a system-exclusive message.
    virtual void handleShortMessage(CDWXMidi* source, const CDWXMidiMessage& message);

    // A complete system-exclusive message, 0xF0 to 0xF7 inclusive.
    virtual void handleSysExMessage(CDWXMidi* source, const CDWXMidiMessage& message);

    // The first byteCount bytes of the current input chunk belong to a
    // system-exclusive message still being collected (or just ended).
    virtual void handleSysExProgress(CDWXMidi* source, int byteCount, const uint8_t* bytes);

    // A system-exclusive message of that length has gone out.
    virtual void handleSysExSent(CDWXMidi* source, int length);

    // The set of MIDI ports changed; both numbers are 0.
    virtual void handleMidiSetupChanged(CDWXMidi* source, int, int);
};
