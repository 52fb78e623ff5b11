#pragma once

#include <alsa/asoundlib.h>

#include <cstdint>
#include <vector>

// The conversion between MIDI bytes and ALSA sequencer events. Pure
// functions: they need no sequencer, so they are tested on any machine.
namespace platform::midi::alsa
{
// System-exclusive data goes out in events of at most this many bytes.
constexpr int maximumSysExEventSize = 256;

// The MIDI bytes an incoming event stands for: one complete short message,
// or a piece of a system-exclusive message as the event carries it. Empty for
// events that carry no MIDI message (port announcements, for example).
std::vector<uint8_t> eventToBytes(const snd_seq_event_t& event);

// The events for the MIDI messages in the bytes, in order: one event per
// short message, and one per piece of at most maximumSysExEventSize bytes of
// a system-exclusive message (from its 0xF0 to its 0xF7, or to the end of the
// bytes). Data bytes without a status byte, incomplete short messages and
// status bytes without an event type (0xF4, 0xF5, 0xF9, 0xFD, a lone 0xF7)
// are skipped. The system-exclusive events point into
// the bytes, which must outlive them. Source, destination and timing of the
// events are left for the caller to set.
std::vector<snd_seq_event_t> bytesToEvents(const uint8_t* bytes, int count);
} // namespace platform::midi::alsa
