#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The vocabulary of our MIDI layer: objects are small integer references,
// calls return a status, and incoming data arrives as packet lists.
namespace platform::midi
{
using ObjectRef = uint32_t; // 0 = no object
using ClientRef = ObjectRef;
using PortRef = ObjectRef;
using EndpointRef = ObjectRef;

using Status = int32_t;
constexpr Status noError = 0;
constexpr Status errorInvalidClient = -10830;
constexpr Status errorInvalidPort = -10831;
constexpr Status errorWrongEndpointType = -10832;
constexpr Status errorNoConnection = -10833;
constexpr Status errorUnknownEndpoint = -10834;
constexpr Status errorUnknownProperty = -10835;
constexpr Status errorWrongPropertyType = -10836;
constexpr Status errorNoCurrentSetup = -10837;
constexpr Status errorMessageSendError = -10838;
constexpr Status errorServerStartError = -10839;
constexpr Status errorNotPermitted = -10844;
// The virtual system's fault injection made the call fail.
constexpr Status errorInjectedFault = -10899;

// Integer properties of endpoints.
enum class IntegerProperty
{
    isEmbeddedEntity,
    maxSysExSpeed, // bytes per second
};

// What a client's notification callback is told.
enum class Notification
{
    setupChanged = 1,
};

// One piece of incoming or outgoing MIDI data. A packet holds whole short
// messages or any part of a system-exclusive message: a system-exclusive
// message may be split over several packets anywhere.
struct Packet
{
    uint64_t timeStamp = 0; // 0 = now; incoming stamps are not meaningful
    std::vector<uint8_t> bytes;
};

struct PacketList
{
    std::vector<Packet> packets;
};

// Called on a thread of the layer, never on a thread that called into the
// layer. connectionContext is the value given when the source was connected.
using ReadCallback = std::function<void(const PacketList& packets, void* connectionContext)>;

// Called on a thread of the layer when the set of sources or destinations
// changed.
using NotifyCallback = std::function<void(Notification notification)>;

// An asynchronous system-exclusive send. The layer owns the request once it
// accepted it; the completion is called exactly once on a thread of the
// layer when the bytes have gone out (later, or never, when the system is
// slow or broken), and never when the send was refused.
struct SysexSendRequest
{
    EndpointRef destination = 0;
    std::vector<uint8_t> bytes;
    std::function<void()> completion;
};
} // namespace platform::midi
