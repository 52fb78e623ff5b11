#pragma once

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>

#include "application/ListenerHolder.h"
#include "midi/CDWXMidiListener.h"
#include "ui/tuningeditor/KbdGuidDisplayComponentListener.h"

namespace x58316_midi
{
// Collects the notes played on the instrument for the tuning editor's
// keyboard guides. Note-ons and note-offs of any channel (a note-on with
// velocity 0 counts as a note-off) go from the MIDI thread into a ring of
// 512 entries; on the message thread they update the played-note tables in
// arrival order and each one is announced to the listeners.
//
// The MIDI thread only stores an entry, publishes the write position and
// triggers the update: no allocation, no lock of its own. The two positions
// each have one writer and are atomic. When the ring is full the new events
// are dropped and the next drain releases every key, so a lost note-off
// cannot leave a key shown as held.
class NoteOnOffReceiver : public juce::AsyncUpdater,
                          public CDWXMidiListener,
                          public ListenerHolder<KbdGuidDisplayComponentListener>
{
public:
    static constexpr int ringSize = 512;

    // Listens to the port when one is given (the device manager's).
    explicit NoteOnOffReceiver(CDWXMidi* port);
    // Leaves the port's listeners (no callback arrives afterwards) and
    // cancels a pending drain.
    ~NoteOnOffReceiver() override;

    NoteOnOffReceiver(const NoteOnOffReceiver&) = delete;
    NoteOnOffReceiver& operator=(const NoteOnOffReceiver&) = delete;

    void handleShortMessage(CDWXMidi* source, const CDWXMidiMessage& message) override;
    void handleSysExMessage(CDWXMidi*, const CDWXMidiMessage&) override {}

    // Drains the ring (message thread).
    void handleAsyncUpdate() override;

    // The entry a message gives: 0x9000 | note for a note-on, 0x8000 | note
    // for a note-off, 0 for anything else.
    static uint16_t entryFor(const CDWXMidiMessage& message);

private:
    CDWXMidi* const port;
    std::array<uint16_t, ringSize> ring {};
    // Running counts of entries written and read; the ring position is the
    // count modulo the ring size, and written - read entries wait.
    std::atomic<uint32_t> written { 0 };
    std::atomic<uint32_t> read { 0 };
    std::atomic<bool> overflowed { false };
};
} // namespace x58316_midi
