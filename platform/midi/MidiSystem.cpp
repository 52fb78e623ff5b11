/*
 * Sends each MIDI call of the layer to one shared backend, kept behind a mutex. getBackend chooses
 * the default on first use: the ALSA sequencer when AlsaMidiSystem::open gives one, else an empty
 * VirtualMidiSystem, and records which in defaultBackendName. installBackend swaps the backend;
 * each forwarding call holds its own shared_ptr copy for the whole call, so a backend replaced
 * meanwhile lives until that call returns.
 */
#include "platform/midi/MidiSystem.h"

#include <mutex>

#include "platform/midi/alsa/AlsaMidiSystem.h"
#include "platform/midi/virtual/VirtualMidiSystem.h"

namespace platform::midi
{
namespace
{
// Guards currentBackend and defaultBackendName; it is held only to read or swap them, never during
// a backend call.
std::mutex backendMutex;
std::shared_ptr<MidiBackend> currentBackend;
// Empty until the default is chosen; installing a backend leaves it as it was.
juce::String defaultBackendName;

// Runs only with backendMutex held, which is why it may write defaultBackendName.
std::shared_ptr<MidiBackend> createDefaultBackend()
{
    if (auto alsa = AlsaMidiSystem::open())
    {
        defaultBackendName = "ALSA sequencer";
        return alsa;
    }

    // No MIDI system: an empty in-process one, so everything works with no
    // ports.
    defaultBackendName = "none";
    return std::make_shared<VirtualMidiSystem>();
}
} // namespace

std::shared_ptr<MidiBackend> getBackend()
{
    std::lock_guard<std::mutex> lock(backendMutex);
    // Also true after installBackend(nullptr), so the default is chosen again and ALSA is tried
    // once more.
    if (currentBackend == nullptr)
        currentBackend = createDefaultBackend();
    return currentBackend;
}

std::shared_ptr<MidiBackend> installBackend(std::shared_ptr<MidiBackend> backend)
{
    std::lock_guard<std::mutex> lock(backendMutex);
    // Moved out, not copied, so the returned pointer may be the last reference to the old backend
    // and the caller decides when it goes.
    auto previous = std::move(currentBackend);
    currentBackend = std::move(backend);
    return previous;
}

juce::String getDefaultBackendName()
{
    std::lock_guard<std::mutex> lock(backendMutex);
    return defaultBackendName;
}

Status createClient(const juce::String& name, NotifyCallback notify, ClientRef& client)
{
    // The callback is moved into the backend, which may call it on its own threads.
    return getBackend()->createClient(name, std::move(notify), client);
}

Status disposeClient(ClientRef client)
{
    return getBackend()->disposeClient(client);
}

Status createInputPort(ClientRef client, const juce::String& name, ReadCallback read, PortRef& port)
{
    return getBackend()->createInputPort(client, name, std::move(read), port);
}

Status createOutputPort(ClientRef client, const juce::String& name, PortRef& port)
{
    return getBackend()->createOutputPort(client, name, port);
}

Status disposePort(PortRef port)
{
    return getBackend()->disposePort(port);
}

Status connectSource(PortRef port, EndpointRef source, void* connectionContext)
{
    return getBackend()->connectSource(port, source, connectionContext);
}

Status disconnectSource(PortRef port, EndpointRef source)
{
    return getBackend()->disconnectSource(port, source);
}

int getNumberOfSources()
{
    return getBackend()->getNumberOfSources();
}

int getNumberOfDestinations()
{
    return getBackend()->getNumberOfDestinations();
}

EndpointRef getSource(int index)
{
    return getBackend()->getSource(index);
}

EndpointRef getDestination(int index)
{
    return getBackend()->getDestination(index);
}

Status getEndpointName(EndpointRef endpoint, juce::String& name)
{
    return getBackend()->getEndpointName(endpoint, name);
}

Status getDeviceName(EndpointRef endpoint, juce::String& name)
{
    return getBackend()->getDeviceName(endpoint, name);
}

Status setIntegerProperty(EndpointRef endpoint, IntegerProperty property, int32_t value)
{
    return getBackend()->setIntegerProperty(endpoint, property, value);
}

Status getIntegerProperty(EndpointRef endpoint, IntegerProperty property, int32_t& value)
{
    return getBackend()->getIntegerProperty(endpoint, property, value);
}

Status send(PortRef outputPort, EndpointRef destination, const PacketList& packets)
{
    return getBackend()->send(outputPort, destination, packets);
}

Status sendSysex(SysexSendRequest request)
{
    return getBackend()->sendSysex(std::move(request));
}
} // namespace platform::midi
