#pragma once

#include <cstdint>

#include "midi/CSysExBuffer.h"

namespace midi
{
// Splits incoming MIDI bytes, packet by packet, into complete messages.
// System-exclusive messages are reassembled across packets; real-time bytes
// (0xF8 to 0xFF) are passed on as one-byte messages wherever they appear,
// also inside a system-exclusive message, which goes on. There is no running
// status: data bytes without a status byte are dropped, and so is a short
// message cut off by the end of its packet.
//
// A system-exclusive message is dropped when a status byte other than 0xF7
// or a real-time byte interrupts it (that byte starts the next message), when
// a new 0xF0 arrives before its 0xF7 (the new one is collected instead), and
// when it would be longer than maximumSysExLength bytes with its 0xF0 and
// 0xF7 (the rest of it, up to its 0xF7, is skipped).
//
// Not thread-safe: one thread parses, and reset() is called only while no
// input arrives.
class MidiInputParser
{
public:
    static constexpr int maximumSysExLength = 4096;

    // Receives what the parser found. The pointers are valid during the call.
    class Sink
    {
    public:
        virtual ~Sink() = default;
        // A complete message other than system exclusive.
        virtual void shortMessage(const uint8_t* bytes, int length) = 0;
        // The first byteCount bytes of the current chunk belong to a
        // system-exclusive message that is still being collected.
        virtual void sysExProgress(int byteCount, const uint8_t* chunk) = 0;
        // A complete system-exclusive message, 0xF0 to 0xF7; the first
        // progressByteCount bytes of the current chunk ended it.
        virtual void sysExMessage(const uint8_t* bytes, int length, int progressByteCount, const uint8_t* chunk) = 0;
    };

    explicit MidiInputParser(Sink& sink) : sink(sink) {}

    void parse(const uint8_t* bytes, int count);

    // Forgets a message being collected.
    void reset();

    bool isCollecting() const noexcept { return buffer.collecting; }

    // The length of a message by its status byte; 3 for a data byte.
    static int getMessageLength(uint8_t status);

private:
    // Collects system-exclusive bytes from the start of the chunk; returns how
    // many bytes of the chunk it used.
    int collect(const uint8_t* chunk, int count);

    Sink& sink;
    CSysExBuffer buffer;
    bool skippingOversizeMessage = false;
};
} // namespace midi
