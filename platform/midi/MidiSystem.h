#pragma once

#include <memory>

#include "platform/midi/MidiBackend.h"

// The MIDI layer the application talks to. The calls go to one backend,
// chosen once: the ALSA sequencer when /dev/snd/seq opens, otherwise an empty
// in-process system (no ports, so the application works without MIDI).
// Tests and the simulated instrument install a virtual system instead.
namespace platform::midi
{
// The backend in use; the first call chooses the default one.
std::shared_ptr<MidiBackend> getBackend();

// Replaces the backend and returns the previous one (nullptr restores the
// default choice on next use). Clients, ports and endpoints of the previous
// backend mean nothing to the new one: install before creating clients.
std::shared_ptr<MidiBackend> installBackend(std::shared_ptr<MidiBackend> backend);

// The name of the backend the default choice made ("ALSA sequencer" or
// "none"), for diagnostics.
juce::String getDefaultBackendName();

Status createClient(const juce::String& name, NotifyCallback notify, ClientRef& client);
Status disposeClient(ClientRef client);

// Read callbacks come on a thread of the layer, see MidiBackend.
Status createInputPort(ClientRef client, const juce::String& name, ReadCallback read, PortRef& port);
Status createOutputPort(ClientRef client, const juce::String& name, PortRef& port);
Status disposePort(PortRef port);

Status connectSource(PortRef port, EndpointRef source, void* connectionContext);
Status disconnectSource(PortRef port, EndpointRef source);

int getNumberOfSources();
int getNumberOfDestinations();
// 0 when the index is out of range.
EndpointRef getSource(int index);
EndpointRef getDestination(int index);

Status getEndpointName(EndpointRef endpoint, juce::String& name);
Status getDeviceName(EndpointRef endpoint, juce::String& name);

Status setIntegerProperty(EndpointRef endpoint, IntegerProperty property, int32_t value);
Status getIntegerProperty(EndpointRef endpoint, IntegerProperty property, int32_t& value);

Status send(PortRef outputPort, EndpointRef destination, const PacketList& packets);
Status sendSysex(SysexSendRequest request);
} // namespace platform::midi
