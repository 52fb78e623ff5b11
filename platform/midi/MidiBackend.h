#pragma once

#include <juce_core/juce_core.h>

#include "platform/midi/MidiTypes.h"

namespace platform::midi
{
// One MIDI system behind the layer's calls (see MidiSystem.h for what each
// call means). Every member may be called from any thread.
//
// Promises every backend keeps:
// - read, notification and completion callbacks run on threads of the
//   backend, never on the caller's thread inside a call;
// - once disconnectSource, disposePort or disposeClient has returned, no
//   callback reaches the disconnected or disposed object any more (called
//   from inside a callback, they wait for no other callback of that thread);
// - one source may be connected to several input ports, each receiving
//   every packet.
class MidiBackend
{
public:
    virtual ~MidiBackend() = default;

    virtual Status createClient(const juce::String& name, NotifyCallback notify, ClientRef& client) = 0;
    virtual Status disposeClient(ClientRef client) = 0;

    virtual Status createInputPort(ClientRef client, const juce::String& name, ReadCallback read, PortRef& port) = 0;
    virtual Status createOutputPort(ClientRef client, const juce::String& name, PortRef& port) = 0;
    virtual Status disposePort(PortRef port) = 0;

    virtual Status connectSource(PortRef port, EndpointRef source, void* connectionContext) = 0;
    virtual Status disconnectSource(PortRef port, EndpointRef source) = 0;

    virtual int getNumberOfSources() = 0;
    virtual int getNumberOfDestinations() = 0;
    virtual EndpointRef getSource(int index) = 0;
    virtual EndpointRef getDestination(int index) = 0;

    virtual Status getEndpointName(EndpointRef endpoint, juce::String& name) = 0;
    // Fails when the endpoint belongs to no device.
    virtual Status getDeviceName(EndpointRef endpoint, juce::String& name) = 0;

    virtual Status setIntegerProperty(EndpointRef endpoint, IntegerProperty property, int32_t value) = 0;
    virtual Status getIntegerProperty(EndpointRef endpoint, IntegerProperty property, int32_t& value) = 0;

    virtual Status send(PortRef outputPort, EndpointRef destination, const PacketList& packets) = 0;
    virtual Status sendSysex(SysexSendRequest request) = 0;
};
} // namespace platform::midi
