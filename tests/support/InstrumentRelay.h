#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/midi/virtual/VirtualMidiSystem.h"

namespace testsupport
{
// Stands between the application and a simulated instrument on a virtual
// MIDI system: the application sends to the relay's destination
// ("Relay - MIDI IN"), and the relay hands every message on to the
// instrument's destination unless the test's filter drops it. The filter
// runs on the virtual system's thread before the instrument sees the
// message, so it can change the instrument's faults for exactly that
// request, or act when a given request goes out. The instrument's log, not
// the relay, records what passed.
class InstrumentRelay
{
public:
    // Returns true to hand the message on, false to drop it.
    using Filter = std::function<bool(const std::vector<uint8_t>& message)>;

    InstrumentRelay(platform::midi::VirtualMidiSystem& system, platform::midi::EndpointRef instrumentDestination)
        : system(system), target(instrumentDestination)
    {
        destination = system.addDestination("Relay", "MIDI IN", [this](const std::vector<uint8_t>& bytes) {
            Filter current;
            {
                const std::lock_guard<std::mutex> guard(lock);
                current = filter;
            }
            if (!current || current(bytes))
                this->system.sendSysex({ target, bytes, nullptr });
        }, platform::midi::VirtualMidiSystem::Recording::notKept);
    }

    ~InstrumentRelay() { system.removeEndpoint(destination); }

    void setFilter(Filter newFilter)
    {
        const std::lock_guard<std::mutex> guard(lock);
        filter = std::move(newFilter);
    }

    platform::midi::EndpointRef getDestination() const noexcept { return destination; }

    // The function code of one of the instrument's messages (byte 6), or -1.
    static int functionOf(const std::vector<uint8_t>& message)
    {
        return message.size() >= 8 && message[1] == 0x42 && (message[2] & 0xF0) == 0x30 ? message[6] : -1;
    }

    // The program number or slot of a request or dump (byte 7).
    static int numberOf(const std::vector<uint8_t>& message) { return message.size() > 7 ? message[7] : -1; }

private:
    platform::midi::VirtualMidiSystem& system;
    platform::midi::EndpointRef target = 0;
    platform::midi::EndpointRef destination = 0;
    std::mutex lock;
    Filter filter;
};
} // namespace testsupport
