/*
 * Collects every listener callback as an Event, stamped with the calling thread, in one
 * mutex-guarded vector that test threads copy, filter, count or wait on. Each callback goes
 * through record, which appends under the lock and then wakes waiters on the condition variable.
 */
#include "support/RecordingMidiListener.h"

#include <algorithm>
#include <chrono>

namespace testsupport
{
void RecordingMidiListener::handleShortMessage(CDWXMidi*, const CDWXMidiMessage& message)
{
    record({ Kind::shortMessage, message.toVector(), (int) message.getLength(), std::this_thread::get_id() });
}

void RecordingMidiListener::handleSysExMessage(CDWXMidi*, const CDWXMidiMessage& message)
{
    record({ Kind::sysExMessage, message.toVector(), (int) message.getLength(), std::this_thread::get_id() });
}

void RecordingMidiListener::handleSysExProgress(CDWXMidi*, int byteCount, const uint8_t* bytes)
{
    // Copies byteCount bytes from the pointer; a count of 0 gives an empty vector.
    record({ Kind::sysExProgress, std::vector<uint8_t>(bytes, bytes + byteCount), byteCount,
             std::this_thread::get_id() });
}

void RecordingMidiListener::handleSysExSent(CDWXMidi*, int length)
{
    record({ Kind::sysExSent, {}, length, std::this_thread::get_id() });
}

void RecordingMidiListener::handleMidiSetupChanged(CDWXMidi*, int, int)
{
    record({ Kind::setupChanged, {}, 0, std::this_thread::get_id() });
}

std::vector<RecordingMidiListener::Event> RecordingMidiListener::getEvents() const
{
    std::lock_guard<std::mutex> lock(mutex);
    // Returns a copy, so the caller can inspect it without holding the lock.
    return events;
}

std::vector<std::vector<uint8_t>> RecordingMidiListener::getMessages(Kind kind) const
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::vector<uint8_t>> result;
    for (const auto& event : events)
        if (event.kind == kind)
            result.push_back(event.bytes);
    return result;
}

size_t RecordingMidiListener::count(Kind kind) const
{
    std::lock_guard<std::mutex> lock(mutex);
    return (size_t) std::count_if(events.begin(), events.end(), [kind](const Event& e) { return e.kind == kind; });
}

bool RecordingMidiListener::waitFor(Kind kind, size_t n, int timeoutMilliseconds) const
{
    std::unique_lock<std::mutex> lock(mutex);
    // The count is rechecked on every wakeup, so spurious wakeups do no harm. It is true at once
    // when n events are already there, and always true for an n of 0.
    return changed.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds), [&] {
        return (size_t) std::count_if(events.begin(), events.end(), [kind](const Event& e) { return e.kind == kind; }) >= n;
    });
}

void RecordingMidiListener::clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    events.clear();
}

void RecordingMidiListener::record(Event event)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(std::move(event));
    }
    // Notifying after the lock is released lets a woken waiter take the lock without blocking at
    // once.
    changed.notify_all();
}
} // namespace testsupport
