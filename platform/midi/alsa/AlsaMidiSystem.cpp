/*
 * Implements the MIDI layer's client, port and endpoint API over the ALSA sequencer. Clients,
 * ports, connections, endpoint references and properties live in maps guarded by stateMutex. Every
 * sequencer call is made under sequencerMutex, and this file never holds the two locks at the same
 * time. One thread polls a wake pipe and the sequencer, reads events, and runs queued sysex
 * completions before it delivers reads and setup notifications. All callbacks run under the
 * recursive callbackMutex, so the dispose and disconnect calls can wait out any callback in flight
 * by briefly taking that lock.
 */
#include "platform/midi/alsa/AlsaMidiSystem.h"

#include "platform/OutsideText.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/midi/ObjectRefs.h"
#include "platform/midi/alsa/AlsaEventConversion.h"

namespace platform::midi
{
namespace
{
// refFor seeds this value into the properties of each new endpoint.
constexpr int32_t defaultMaxSysExSpeed = 3125;
// Capabilities that make a port readable by subscribers, as a source, or writable, as a
// destination. Our output ports take the source set and our input ports take the destination set.
constexpr unsigned int sourceCapabilities = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr unsigned int destinationCapabilities = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
constexpr unsigned int ownPortType = SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION;

// Only client and port start, exit and change events count as announcements. Any other event
// arriving on the announcement port is dropped.
bool isAnnouncement(int type)
{
    switch (type)
    {
        case SND_SEQ_EVENT_CLIENT_START:
        case SND_SEQ_EVENT_CLIENT_EXIT:
        case SND_SEQ_EVENT_CLIENT_CHANGE:
        case SND_SEQ_EVENT_PORT_START:
        case SND_SEQ_EVENT_PORT_EXIT:
        case SND_SEQ_EVENT_PORT_CHANGE:
            return true;
        default:
            return false;
    }
}
} // namespace

// Returns null when there is no sequencer device, when the sequencer cannot be opened, or when the
// wake pipe cannot be made. A sequencer that was already opened is closed on the pipe failure.
std::shared_ptr<AlsaMidiSystem> AlsaMidiSystem::open()
{
    // Ask the device first, so a machine without a sequencer stays quiet.
    const int device = ::open("/dev/snd/seq", O_RDWR | O_CLOEXEC);
    if (device < 0)
        return nullptr;
    ::close(device);

    snd_seq_t* sequencer = nullptr;
    if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0 || sequencer == nullptr)
        return nullptr;

    int pipeFds[2];
    // The pipe is non-blocking, so wake never blocks when the pipe is full, and the drain loop in
    // run stops once the pipe is empty.
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        snd_seq_close(sequencer);
        return nullptr;
    }
    return std::shared_ptr<AlsaMidiSystem>(new AlsaMidiSystem(sequencer, pipeFds[0], pipeFds[1]));
}

AlsaMidiSystem::AlsaMidiSystem(snd_seq_t* sequencer_, int wakeReadFd, int wakeWriteFd)
    : sequencer(sequencer_), wakeRead(wakeReadFd), wakeWrite(wakeWriteFd)
{
    snd_seq_set_client_name(sequencer, "solvarine Zadov Ozodarezi");
    // The client id lets listEndpoints leave out our own ports.
    ownClient = snd_seq_client_id(sequencer);

    // A hidden port of our own hears the system's port announcements.
    announcePort = snd_seq_create_simple_port(sequencer, "announcements",
                                              SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                              SND_SEQ_PORT_TYPE_APPLICATION);
    // A failed port creation leaves announcePort negative. Setup changes are then never reported,
    // and sendSysex has no fallback port.
    if (announcePort >= 0)
        snd_seq_connect_from(sequencer, announcePort, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE);

    // The thread starts last because run reads the sequencer, announcePort and the wake pipe.
    thread = std::thread([this] { run(); });
}

// Setting stopping and then waking makes poll return so that the loop can see the flag. The thread
// must be joined before the sequencer and pipe it uses are closed.
AlsaMidiSystem::~AlsaMidiSystem()
{
    stopping = true;
    wake();
    if (thread.joinable())
        thread.join();
    snd_seq_close(sequencer);
    ::close(wakeRead);
    ::close(wakeWrite);
}

// ---- clients and ports ------------------------------------------------------

Status AlsaMidiSystem::createClient(const juce::String&, NotifyCallback notify, ClientRef& client)
{
    // The name is not used. The notify callback is stored for setup-change notifications.
    std::lock_guard<std::mutex> lock(stateMutex);
    client = makeObjectRef();
    clients[client] = { std::move(notify) };
    return noError;
}

Status AlsaMidiSystem::disposeClient(ClientRef client)
{
    std::vector<int> alsaPorts;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        // Erasing the client and its ports in one locked step means deliver can no longer route
        // events to them.
        if (clients.erase(client) == 0)
            return errorInvalidClient;
        for (auto it = ports.begin(); it != ports.end();)
        {
            if (it->second.client == client)
            {
                alsaPorts.push_back(it->second.alsaPort);
                it = ports.erase(it);
            }
            else
                ++it;
        }
    }
    {
        // The ALSA ports are deleted only after stateMutex is released, because sequencer calls
        // never run under it.
        std::lock_guard<std::mutex> lock(sequencerMutex);
        for (int alsaPort : alsaPorts)
            snd_seq_delete_simple_port(sequencer, alsaPort);
    }
    // Returns only once any read or notify callback that is already running has finished. The
    // recursive lock lets this also work from inside a callback.
    waitForCallbacks();
    return noError;
}

Status AlsaMidiSystem::createInputPort(ClientRef client, const juce::String& name, ReadCallback read, PortRef& port)
{
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        if (clients.count(client) == 0)
            return errorInvalidClient;
    }
    int alsaPort = -1;
    {
        std::lock_guard<std::mutex> lock(sequencerMutex);
        // An input port receives data, so it is created with the destination capabilities.
        alsaPort = snd_seq_create_simple_port(sequencer, name.toRawUTF8(), destinationCapabilities, ownPortType);
    }
    if (alsaPort < 0)
        return errorServerStartError;

    // The reference is minted only after ALSA has created the port, so a failure leaves no entry
    // behind.
    std::lock_guard<std::mutex> lock(stateMutex);
    port = makeObjectRef();
    Port created;
    created.client = client;
    created.alsaPort = alsaPort;
    created.isInput = true;
    created.read = std::move(read);
    ports[port] = std::move(created);
    return noError;
}

Status AlsaMidiSystem::createOutputPort(ClientRef client, const juce::String& name, PortRef& port)
{
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        if (clients.count(client) == 0)
            return errorInvalidClient;
    }
    int alsaPort = -1;
    {
        std::lock_guard<std::mutex> lock(sequencerMutex);
        alsaPort = snd_seq_create_simple_port(sequencer, name.toRawUTF8(), sourceCapabilities, ownPortType);
    }
    if (alsaPort < 0)
        return errorServerStartError;

    std::lock_guard<std::mutex> lock(stateMutex);
    port = makeObjectRef();
    Port created;
    created.client = client;
    created.alsaPort = alsaPort;
    ports[port] = std::move(created);
    return noError;
}

// As in disposeClient, the map entry goes first, then the ALSA port, and then the wait for
// callbacks.
Status AlsaMidiSystem::disposePort(PortRef port)
{
    int alsaPort = -1;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        auto found = ports.find(port);
        if (found == ports.end())
            return errorInvalidPort;
        alsaPort = found->second.alsaPort;
        ports.erase(found);
    }
    {
        std::lock_guard<std::mutex> lock(sequencerMutex);
        snd_seq_delete_simple_port(sequencer, alsaPort);
    }
    waitForCallbacks();
    return noError;
}

Status AlsaMidiSystem::connectSource(PortRef port, EndpointRef source, void* connectionContext)
{
    Address address;
    if (!findAddress(source, address))
        return errorUnknownEndpoint;
    int alsaPort = -1;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        auto found = ports.find(port);
        if (found == ports.end() || !found->second.isInput)
            return errorInvalidPort;
        alsaPort = found->second.alsaPort;
        // Known before the first event can arrive.
        found->second.connections[source] = connectionContext;
    }
    int result = 0;
    {
        std::lock_guard<std::mutex> lock(sequencerMutex);
        result = snd_seq_connect_from(sequencer, alsaPort, address.client, address.port);
    }
    // A failed subscription removes the context that was recorded above, provided the port still
    // exists.
    if (result < 0)
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        auto found = ports.find(port);
        if (found != ports.end())
            found->second.connections.erase(source);
        return errorNoConnection;
    }
    return noError;
}

Status AlsaMidiSystem::disconnectSource(PortRef port, EndpointRef source)
{
    Address address;
    if (!findAddress(source, address))
        return errorUnknownEndpoint;
    int alsaPort = -1;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        auto found = ports.find(port);
        if (found == ports.end())
            return errorInvalidPort;
        // The connection is dropped from the map before ALSA unsubscribes. Events already read
        // from this source then find no connection in deliver and are discarded.
        if (found->second.connections.erase(source) == 0)
            return errorNoConnection;
        alsaPort = found->second.alsaPort;
    }
    {
        std::lock_guard<std::mutex> lock(sequencerMutex);
        snd_seq_disconnect_from(sequencer, alsaPort, address.client, address.port);
    }
    waitForCallbacks();
    return noError;
}

// ---- endpoints ----------------------------------------------------------------

std::vector<AlsaMidiSystem::Address> AlsaMidiSystem::listEndpoints(bool sources)
{
    // Must be called with sequencerMutex held. The order follows ALSA's client and port query
    // order, so indexes can shift after a setup change.
    const unsigned int wanted = sources ? sourceCapabilities : destinationCapabilities;
    std::vector<Address> found;

    snd_seq_client_info_t* clientInfo = nullptr;
    snd_seq_port_info_t* portInfo = nullptr;
    if (snd_seq_client_info_malloc(&clientInfo) < 0)
        return found;
    if (snd_seq_port_info_malloc(&portInfo) < 0)
    {
        snd_seq_client_info_free(clientInfo);
        return found;
    }

    // Starting at -1 makes the query return the first client.
    snd_seq_client_info_set_client(clientInfo, -1);
    while (snd_seq_query_next_client(sequencer, clientInfo) >= 0)
    {
        const int client = snd_seq_client_info_get_client(clientInfo);
        if (client == SND_SEQ_CLIENT_SYSTEM || client == ownClient)
            continue;
        snd_seq_port_info_set_client(portInfo, client);
        snd_seq_port_info_set_port(portInfo, -1);
        while (snd_seq_query_next_port(sequencer, portInfo) >= 0)
        {
            const unsigned int capabilities = snd_seq_port_info_get_capability(portInfo);
            // Both capability bits must be present, and hidden ports are excluded. Our
            // announcement port is therefore never listed.
            if ((capabilities & wanted) == wanted && (capabilities & SND_SEQ_PORT_CAP_NO_EXPORT) == 0)
                found.push_back({ client, snd_seq_port_info_get_port(portInfo) });
        }
    }

    snd_seq_port_info_free(portInfo);
    snd_seq_client_info_free(clientInfo);
    return found;
}

// Gives each sequencer address one stable reference, created when first asked for. Later calls
// with the same address return the same reference.
EndpointRef AlsaMidiSystem::refFor(const Address& address)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    auto found = refsByAddress.find(address);
    if (found != refsByAddress.end())
        return found->second;
    const auto ref = makeObjectRef();
    refsByAddress[address] = ref;
    addressesByRef[ref] = address;
    // Only endpoints that have been given a reference this way have properties, so setting and
    // getting properties, and connecting, require a reference from getSource or getDestination
    // first.
    properties[ref] = { { IntegerProperty::isEmbeddedEntity, 0 },
                        { IntegerProperty::maxSysExSpeed, defaultMaxSysExSpeed } };
    return ref;
}

bool AlsaMidiSystem::findAddress(EndpointRef endpoint, Address& address)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    auto found = addressesByRef.find(endpoint);
    if (found == addressesByRef.end())
        return false;
    address = found->second;
    return true;
}

int AlsaMidiSystem::getNumberOfSources()
{
    std::lock_guard<std::mutex> lock(sequencerMutex);
    return (int) listEndpoints(true).size();
}

int AlsaMidiSystem::getNumberOfDestinations()
{
    std::lock_guard<std::mutex> lock(sequencerMutex);
    return (int) listEndpoints(false).size();
}

EndpointRef AlsaMidiSystem::getSource(int index)
{
    std::vector<Address> endpoints;
    {
        std::lock_guard<std::mutex> lock(sequencerMutex);
        endpoints = listEndpoints(true);
    }
    // An index out of range gives 0, meaning no object.
    return index >= 0 && index < (int) endpoints.size() ? refFor(endpoints[(size_t) index]) : 0;
}

EndpointRef AlsaMidiSystem::getDestination(int index)
{
    std::vector<Address> endpoints;
    {
        std::lock_guard<std::mutex> lock(sequencerMutex);
        endpoints = listEndpoints(false);
    }
    return index >= 0 && index < (int) endpoints.size() ? refFor(endpoints[(size_t) index]) : 0;
}

Status AlsaMidiSystem::getEndpointName(EndpointRef endpoint, juce::String& name)
{
    Address address;
    if (!findAddress(endpoint, address))
        return errorUnknownEndpoint;
    snd_seq_port_info_t* info = nullptr;
    // A failed allocation is reported as errorUnknownProperty. A port that no longer exists gives
    // errorUnknownEndpoint.
    if (snd_seq_port_info_malloc(&info) < 0)
        return errorUnknownProperty;
    Status status = errorUnknownEndpoint;
    {
        std::lock_guard<std::mutex> lock(sequencerMutex);
        if (snd_seq_get_any_port_info(sequencer, address.client, address.port, info) >= 0)
        {
            name = ::platform::textFromOutsideBytes(snd_seq_port_info_get_name(info)); // any program names its ports
            status = noError;
        }
    }
    snd_seq_port_info_free(info);
    return status;
}

Status AlsaMidiSystem::getDeviceName(EndpointRef endpoint, juce::String& name)
{
    Address address;
    if (!findAddress(endpoint, address))
        return errorUnknownEndpoint;
    snd_seq_client_info_t* info = nullptr;
    if (snd_seq_client_info_malloc(&info) < 0)
        return errorUnknownProperty;
    Status status = errorUnknownEndpoint;
    {
        std::lock_guard<std::mutex> lock(sequencerMutex);
        if (snd_seq_get_any_client_info(sequencer, address.client, info) >= 0)
        {
            name = ::platform::textFromOutsideBytes(snd_seq_client_info_get_name(info));
            status = noError;
        }
    }
    snd_seq_client_info_free(info);
    return status;
}

// The sequencer has no such properties; they are kept here so that what is
// set can be read back.
Status AlsaMidiSystem::setIntegerProperty(EndpointRef endpoint, IntegerProperty property, int32_t value)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    auto found = properties.find(endpoint);
    if (found == properties.end())
        return errorUnknownEndpoint;
    found->second[property] = value;
    return noError;
}

Status AlsaMidiSystem::getIntegerProperty(EndpointRef endpoint, IntegerProperty property, int32_t& value)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    auto found = properties.find(endpoint);
    if (found == properties.end())
        return errorUnknownEndpoint;
    auto entry = found->second.find(property);
    if (entry == found->second.end())
        return errorUnknownProperty;
    value = entry->second;
    return noError;
}

// ---- sending ------------------------------------------------------------------

Status AlsaMidiSystem::sendBytes(int alsaPort, const Address& destination, const std::vector<uint8_t>& bytes,
                                 std::function<void()> completion)
{
    // The sysex events point into bytes, which outlive the whole call.
    auto events = alsa::bytesToEvents(bytes.data(), (int) bytes.size());
    std::lock_guard<std::mutex> lock(sequencerMutex);
    for (auto& event : events)
    {
        snd_seq_ev_set_source(&event, alsaPort);
        snd_seq_ev_set_dest(&event, destination.client, destination.port);
        // Direct events bypass any sequencer queue and go out immediately.
        snd_seq_ev_set_direct(&event);
        // A failure partway leaves the earlier events already sent and queues no completion.
        if (snd_seq_event_output_direct(sequencer, &event) < 0)
            return errorMessageSendError;
    }
    // Queued before the sequencer is free again, so that the input thread,
    // which reads under the same lock, finds the completion with any reply.
    if (completion)
    {
        std::lock_guard<std::mutex> completionLock(completionMutex);
        completions.push_back(std::move(completion));
    }
    return noError;
}

Status AlsaMidiSystem::send(PortRef outputPort, EndpointRef destination, const PacketList& packets)
{
    Address address;
    if (!findAddress(destination, address))
        return errorUnknownEndpoint;
    int alsaPort = -1;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        auto found = ports.find(outputPort);
        if (found == ports.end() || found->second.isInput)
            return errorInvalidPort;
        alsaPort = found->second.alsaPort;
    }
    // Each packet is converted and sent on its own, and the first failure stops the rest of the
    // list.
    for (const auto& packet : packets.packets)
        if (auto status = sendBytes(alsaPort, address, packet.bytes); status != noError)
            return status;
    return noError;
}

// On success the request's completion is queued for the input thread. When the request is refused,
// the completion is dropped without being called.
Status AlsaMidiSystem::sendSysex(SysexSendRequest request)
{
    Address address;
    if (!findAddress(request.destination, address))
        return errorUnknownEndpoint;

    // The request names no port: it goes out from one of our output ports,
    // or from our hidden port when there is none.
    int alsaPort = announcePort;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        // The first output port found is used.
        for (const auto& [ref, port] : ports)
            if (!port.isInput)
            {
                alsaPort = port.alsaPort;
                break;
            }
    }
    if (alsaPort < 0)
        return errorInvalidPort;

    if (auto status = sendBytes(alsaPort, address, request.bytes, std::move(request.completion)); status != noError)
        return status;
    // Waking the thread lets it run the completion without waiting for incoming events.
    wake();
    return noError;
}

// ---- the input thread ---------------------------------------------------------

void AlsaMidiSystem::wake()
{
    const char byte = 1;
    // A failed write means the pipe is full, so a wake is already pending.
    [[maybe_unused]] auto written = ::write(wakeWrite, &byte, 1);
}

void AlsaMidiSystem::run()
{
    juce::Thread::setCurrentThreadName("AlsaMidiInput");

    std::vector<pollfd> descriptors;
    {
        std::lock_guard<std::mutex> lock(sequencerMutex);
        const int count = snd_seq_poll_descriptors_count(sequencer, POLLIN);
        // Slot 0 is reserved for the wake pipe, and the sequencer's descriptors follow from slot
        // 1.
        descriptors.resize((size_t) std::max(0, count) + 1);
        snd_seq_poll_descriptors(sequencer, descriptors.data() + 1, (unsigned int) std::max(0, count), POLLIN);
    }
    descriptors[0] = { wakeRead, POLLIN, 0 };

    while (!stopping)
    {
        for (auto& descriptor : descriptors)
            descriptor.revents = 0;
        // The timeout is infinite; a failed poll, such as one interrupted by a signal, simply
        // retries.
        if (::poll(descriptors.data(), (nfds_t) descriptors.size(), -1) < 0)
            continue;
        if (stopping)
            break;

        if ((descriptors[0].revents & POLLIN) != 0)
        {
            char buffer[64];
            // The pipe is drained so that one wake does not make every later poll return.
            while (::read(wakeRead, buffer, sizeof buffer) > 0)
            {
            }
        }
        // Slot 0 is excluded; only the sequencer slots decide whether events are read.
        bool readable = false;
        for (size_t i = 1; i < descriptors.size(); ++i)
            readable = readable || (descriptors[i].revents & POLLIN) != 0;
        // A send's completion goes before every event read after the send,
        // so a reply never overtakes the completion of what it answers.
        auto incoming = readable ? readPendingEvents() : std::vector<Incoming> {};
        runCompletions();
        deliver(incoming);
    }
}

std::vector<AlsaMidiSystem::Incoming> AlsaMidiSystem::readPendingEvents()
{
    // Called when poll says the sequencer is readable, so the first read does
    // not block; then only what is already buffered is read.
    std::vector<Incoming> incoming;
    std::lock_guard<std::mutex> lock(sequencerMutex);
    do
    {
        snd_seq_event_t* event = nullptr;
        const int result = snd_seq_event_input(sequencer, &event);
        // Inside a do-while, continue jumps to the pending check, so reading resumes with whatever
        // is still buffered.
        if (result == -ENOSPC)
            continue; // the input overran; go on with what follows
        if (result < 0 || event == nullptr)
            break;

        Incoming item;
        item.destinationPort = event->dest.port;
        item.source = { event->source.client, event->source.port };
        // On the announcement port only announcements are kept. Elsewhere the event's bytes are
        // copied out, because ALSA's event storage is reused by the next read.
        if (event->dest.port == announcePort)
            item.announcement = isAnnouncement(event->type);
        else
            item.bytes = alsa::eventToBytes(*event);
        // Events that carry no MIDI data and are not announcements are dropped here.
        if (item.announcement || !item.bytes.empty())
            incoming.push_back(std::move(item));
    } while (snd_seq_event_input_pending(sequencer, 0) > 0);
    return incoming;
}

void AlsaMidiSystem::deliver(const std::vector<Incoming>& events)
{
    // Holding callbackMutex for the whole batch is what waitForCallbacks waits on.
    std::lock_guard<std::recursive_mutex> callbacks(callbackMutex);
    bool setupChanged = false;
    for (const auto& item : events)
    {
        if (item.announcement)
        {
            setupChanged = true;
            continue;
        }

        ReadCallback read;
        void* context = nullptr;
        {
            std::lock_guard<std::mutex> lock(stateMutex);
            // A source that was never given a reference cannot have a connection, so its events
            // are dropped.
            auto ref = refsByAddress.find(item.source);
            if (ref == refsByAddress.end())
                continue;
            // Ports are matched by their ALSA port number, and the search stops at the first
            // matching input port even when that port has no connection from the source.
            for (const auto& [portRef, port] : ports)
            {
                if (!port.isInput || port.alsaPort != item.destinationPort)
                    continue;
                auto connection = port.connections.find(ref->second);
                if (connection != port.connections.end())
                {
                    // The callback and context are copied out so the callback runs without
                    // stateMutex and may call back into this class.
                    read = port.read;
                    context = connection->second;
                }
                break;
            }
        }
        if (read)
        {
            PacketList list;
            list.packets.push_back({ 0, item.bytes });
            read(list, context);
        }
    }

    // However many announcements the batch held, each client is notified at most once.
    if (!setupChanged)
        return;
    std::vector<ClientRef> listening;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        for (const auto& [ref, client] : clients)
            listening.push_back(ref);
    }
    for (auto clientRef : listening)
    {
        // A callback before this one may have disposed of the client.
        NotifyCallback notify;
        {
            std::lock_guard<std::mutex> lock(stateMutex);
            auto client = clients.find(clientRef);
            if (client == clients.end())
                continue;
            notify = client->second.notify;
        }
        if (notify)
            notify(Notification::setupChanged);
    }
}

// The queue is swapped out under its own lock, so a completion may start another send without
// deadlocking.
void AlsaMidiSystem::runCompletions()
{
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard<std::mutex> lock(completionMutex);
        ready.swap(completions);
    }
    std::lock_guard<std::recursive_mutex> callbacks(callbackMutex);
    for (auto& completion : ready)
        completion();
}

// Takes and at once releases the lock. It blocks only while the input thread is inside a callback.
void AlsaMidiSystem::waitForCallbacks()
{
    std::lock_guard<std::recursive_mutex> callbacks(callbackMutex);
}
} // namespace platform::midi
