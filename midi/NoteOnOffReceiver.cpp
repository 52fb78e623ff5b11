/*
 * Turns note-on and note-off messages from the port into 16-bit entries in a ring that one writer
 * fills and the message thread drains. handleShortMessage writes an entry and advances written;
 * handleAsyncUpdate reads up to written, updates the played-note state and notifies listeners per
 * note. When the ring is full, entries are dropped and overflowed is set; the next drain then
 * clears every played note.
 */
#include "midi/NoteOnOffReceiver.h"

#include "midi/CDWXMidi.h"
#include "ui/tuningeditor/TuningEditorState.h"

namespace x58316_midi
{
namespace
{
constexpr uint16_t noteOnEntry = 0x9000;
constexpr uint16_t noteOffEntry = 0x8000;
} // namespace

NoteOnOffReceiver::NoteOnOffReceiver(CDWXMidi* portToUse) : port(portToUse)
{
    if (port != nullptr)
        port->addListener(this);
}

NoteOnOffReceiver::~NoteOnOffReceiver()
{
    if (port != nullptr)
        port->removeListener(this);
    cancelPendingUpdate();
}

uint16_t NoteOnOffReceiver::entryFor(const CDWXMidiMessage& message)
{
    if (message.getLength() < 3)
        return 0;
    // Example: 0x93 0x3C 0x00 gives kind 0x90 and note 60 with velocity 0, so it becomes a
    // note-off entry 0x803C.
    const uint8_t kind = message[0] & 0xf0;
    const uint16_t note = message[1] & 0x7f;
    if (kind == 0x80)
        return noteOffEntry | note;
    if (kind == 0x90)
        return (message[2] != 0 ? noteOnEntry : noteOffEntry) | note;
    // 0 marks an ignored message; real entries always carry 0x8000 or 0x9000, so they are never 0.
    return 0;
}

void NoteOnOffReceiver::handleShortMessage(CDWXMidi*, const CDWXMidiMessage& message)
{
    const uint16_t entry = entryFor(message);
    if (entry == 0)
        return;

    const uint32_t position = written.load(std::memory_order_relaxed);
    // The unsigned difference counts unread entries even after the counters wrap; at ringSize the
    // ring is full and this entry is dropped.
    if (position - read.load(std::memory_order_acquire) >= (uint32_t) ringSize)
    {
        overflowed.store(true, std::memory_order_release);
    }
    else
    {
        ring[position % ringSize] = entry;
        // Advanced only after the entry is stored, with release ordering, so the reader never sees
        // a slot before it is filled.
        written.store(position + 1, std::memory_order_release);
    }
    // Posted even on overflow, so the drain and the key reset still run.
    triggerAsyncUpdate();
}

void NoteOnOffReceiver::handleAsyncUpdate()
{
    const uint32_t end = written.load(std::memory_order_acquire);
    uint32_t position = read.load(std::memory_order_relaxed);
    while (position != end)
    {
        const uint16_t entry = ring[position % ringSize];
        // read is advanced before listeners run, which frees the slot for the writer.
        read.store(++position, std::memory_order_release);

        const int note = entry & 0x7f;
        x58316_ui::setPlayedNote(note, (entry & 0xf000) == noteOnEntry);
        notifyListeners([note](KbdGuidDisplayComponentListener& l) { l.guideNoteChanged(note); });
    }

    if (overflowed.exchange(false, std::memory_order_acq_rel))
    {
        // Events were dropped, note-offs perhaps among them: release every
        // key and let the listeners redraw each one that was shown.
        bool classShown[x58316_ui::numNoteClasses] = {};
        // Snapshots are taken before clearing, because the clears erase which keys were shown.
        for (int c = 0; c < x58316_ui::numNoteClasses; ++c)
            classShown[c] = x58316_ui::playedNoteClassFlags[c] != 0;
        bool noteShown[x58316_ui::numMidiNotes] = {};
        for (int n = 0; n < x58316_ui::numMidiNotes; ++n)
            noteShown[n] = x58316_ui::playedNoteFlags[n] != 0;

        x58316_ui::clearPlayedNotes();
        x58316_ui::clearPlayedNoteClasses();
        for (int n = 0; n < x58316_ui::numMidiNotes; ++n)
            if (noteShown[n] || (n < x58316_ui::numNoteClasses && classShown[n]))
                notifyListeners([n](KbdGuidDisplayComponentListener& l) { l.guideNoteChanged(n); });
    }
}
} // namespace x58316_midi
