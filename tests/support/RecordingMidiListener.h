#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "midi/CDWXMidiListener.h"

namespace testsupport
{
// Records every callback of the port wrapper, with the thread it came on.
// Thread-safe; tests wait for what they expect with a generous time-out.
class RecordingMidiListener : public CDWXMidiListener
{
public:
    enum class Kind
    {
        shortMessage,
        sysExMessage,
        sysExProgress,
        sysExSent,
        setupChanged
    };

    struct Event
    {
        Kind kind;
        std::vector<uint8_t> bytes; // the message, or the chunk bytes of a progress call
        int count = 0;              // byte count of a progress call, length of a sent message
        std::thread::id thread;
    };

    void handleShortMessage(CDWXMidi*, const CDWXMidiMessage& message) override;
    void handleSysExMessage(CDWXMidi*, const CDWXMidiMessage& message) override;
    void handleSysExProgress(CDWXMidi*, int byteCount, const uint8_t* bytes) override;
    void handleSysExSent(CDWXMidi*, int length) override;
    void handleMidiSetupChanged(CDWXMidi*, int, int) override;

    std::vector<Event> getEvents() const;
    // The bytes of every event of one kind, in order.
    std::vector<std::vector<uint8_t>> getMessages(Kind kind) const;
    size_t count(Kind kind) const;
    // True once at least n events of the kind have arrived.
    bool waitFor(Kind kind, size_t n, int timeoutMilliseconds = 5000) const;
    void clear();

private:
    void record(Event event);

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<Event> events;
};
} // namespace testsupport
