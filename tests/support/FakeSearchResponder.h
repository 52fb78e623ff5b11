#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "platform/midi/virtual/VirtualMidiSystem.h"

namespace testsupport
{
// A search reply as the instrument sends it (15 bytes), with the echoed
// output index and the family and member codes low byte first. Tests change
// bytes of it to make wrong replies.
inline std::vector<uint8_t> makeSearchReply(uint8_t echoed, uint8_t familyLow = 0x44, uint8_t familyHigh = 0x01,
                                            uint8_t memberLow = 0x00, uint8_t memberHigh = 0x00)
{
    return { 0xF0, 0x42, 0x50, 0x01, 0x00, echoed, familyLow, familyHigh, memberLow, memberHigh,
             0x00, 0x00, 0x00, 0x00, 0xF7 };
}

// A device on the virtual MIDI system that answers every search request
// arriving at its destination with the reply the function makes (from the
// echoed index), sent from the given source. An empty reply is silence.
class FakeSearchResponder
{
public:
    using ReplyMaker = std::function<std::vector<uint8_t>(uint8_t echoed)>;

    FakeSearchResponder(platform::midi::VirtualMidiSystem& system, const juce::String& name,
                        platform::midi::EndpointRef replySource, ReplyMaker makeReply,
                        platform::midi::InjectionChunking chunking = {})
        : system(system)
    {
        destination = system.addDestination(name, "MIDI IN", [this, replySource, makeReply, chunking](const std::vector<uint8_t>& bytes) {
            if (bytes.size() != 6 || bytes[0] != 0xF0 || bytes[1] != 0x42 || bytes[2] != 0x50 || bytes[3] != 0x00)
                return;
            ++requests;
            if (replySource == 0 || !makeReply)
                return;
            const auto reply = makeReply(bytes[4]);
            if (!reply.empty())
                this->system.inject(replySource, reply, chunking);
        });
    }

    ~FakeSearchResponder() { system.removeEndpoint(destination); }

    platform::midi::VirtualMidiSystem& system;
    platform::midi::EndpointRef destination = 0;
    std::atomic<int> requests { 0 };
};
} // namespace testsupport
