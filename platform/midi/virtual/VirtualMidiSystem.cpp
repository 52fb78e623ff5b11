/*
 * Plays the part of a platform MIDI backend inside the process. Clients, ports and endpoints live
 * in containers guarded by stateMutex. Every delivery, sysex completion and setup notification
 * becomes an action in a queue keyed by due time and sequence number, which one thread of its own
 * runs in order. A per-stream last due time keeps traffic to or from one endpoint in order even
 * when a later request asks for a shorter delay. Callbacks run under the recursive callbackMutex,
 * so dispose, disconnect and remove return only after a running callback has finished. Any backend
 * call can be made to fail always or for a count of calls, and sysex completions can be delayed or
 * withheld.
 */
#include "platform/midi/virtual/VirtualMidiSystem.h"

#include <algorithm>

#include "platform/midi/ObjectRefs.h"

namespace platform::midi
{
namespace
{
// 31250 bits per second at ten bits per MIDI byte, which is 3125 bytes per second.
constexpr int32_t defaultMaxSysExSpeed = 3125; // bytes per second of a MIDI cable
}

VirtualMidiSystem::VirtualMidiSystem()
{
    for (auto& flag : failing)
        flag.store(false);
    for (auto& count : failuresToCome)
        count.store(0);
    // The thread is started last, after the atomics it may read have their values.
    thread = std::thread([this] { run(); });
}

VirtualMidiSystem::~VirtualMidiSystem()
{
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        // Set under queueMutex so that run cannot check the flag and then start waiting after the
        // notify below has already gone out.
        stopping = true;
    }
    queueChanged.notify_all();
    // Joining returns once run has dropped whatever was still queued.
    if (thread.joinable())
        thread.join();
}

// ---- endpoints, injection and inspection -----------------------------------

EndpointRef VirtualMidiSystem::addSource(const juce::String& deviceName, const juce::String& endpointName)
{
    Endpoint endpoint;
    endpoint.ref = makeObjectRef();
    endpoint.deviceName = deviceName;
    endpoint.endpointName = endpointName;
    // Sources and destinations alike start as not embedded and at cable speed until
    // setIntegerProperty changes them.
    endpoint.properties = { { IntegerProperty::isEmbeddedEntity, 0 },
                            { IntegerProperty::maxSysExSpeed, defaultMaxSysExSpeed } };
    const auto ref = endpoint.ref;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        sources.push_back(std::move(endpoint));
    }
    // Clients hear of the new endpoint later, on the system thread, not inside this call.
    notifyClients(Notification::setupChanged);
    return ref;
}

EndpointRef VirtualMidiSystem::addDestination(const juce::String& deviceName, const juce::String& endpointName,
                                              DestinationHandler handler, Recording recording)
{
    Endpoint endpoint;
    endpoint.ref = makeObjectRef();
    endpoint.deviceName = deviceName;
    endpoint.endpointName = endpointName;
    endpoint.properties = { { IntegerProperty::isEmbeddedEntity, 0 },
                            { IntegerProperty::maxSysExSpeed, defaultMaxSysExSpeed } };
    endpoint.handler = std::move(handler);
    // With Recording::kept, deliverToDestination keeps a copy of each message for getReceived.
    endpoint.recording = recording;
    const auto ref = endpoint.ref;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        destinations.push_back(std::move(endpoint));
    }
    notifyClients(Notification::setupChanged);
    return ref;
}

bool VirtualMidiSystem::removeEndpoint(EndpointRef endpoint)
{
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        auto matches = [endpoint](const Endpoint& e) { return e.ref == endpoint; };
        const auto sourceCount = sources.size();
        const auto destinationCount = destinations.size();
        sources.erase(std::remove_if(sources.begin(), sources.end(), matches), sources.end());
        destinations.erase(std::remove_if(destinations.begin(), destinations.end(), matches), destinations.end());
        // An unknown reference changes nothing and sends no notification.
        if (sources.size() == sourceCount && destinations.size() == destinationCount)
            return false;
        // Every input port forgets the endpoint, so queued deliveries from it find no connection
        // and reach no callback.
        for (auto& [ref, port] : ports)
            port.connections.erase(endpoint);
    }
    {
        // What is still queued for it keeps its order; nothing is queued
        // behind it any more.
        std::lock_guard<std::mutex> lock(queueMutex);
        lastDueOfStream.erase(endpoint);
    }
    // Returns only after any callback now running on the system thread has finished; queued bytes
    // for a removed destination are then dropped by deliverToDestination.
    waitForCallbacks();
    notifyClients(Notification::setupChanged);
    return true;
}

void VirtualMidiSystem::inject(EndpointRef source, const std::vector<uint8_t>& bytes, Chunking chunking)
{
    if (bytes.empty())
        return;

    // A chunk size of 0 or less means one chunk. For example, 30 bytes with chunk size 12 go out
    // as 12, 12 and 6 bytes.
    const size_t chunkSize = chunking.chunkSize > 0 ? (size_t) chunking.chunkSize : bytes.size();
    std::lock_guard<std::mutex> lock(queueMutex);
    // The first chunk is never due before the stream's last due time, so a new injection cannot
    // overtake one still queued.
    auto due = std::max(Clock::now() + std::chrono::milliseconds(std::max(0, chunking.delayMilliseconds)),
                        lastDueOfStream[source]);
    for (size_t start = 0; start < bytes.size(); start += chunkSize)
    {
        PacketList list;
        list.packets.push_back({ 0, std::vector<uint8_t>(bytes.begin() + (std::ptrdiff_t) start,
                                                         bytes.begin() + (std::ptrdiff_t) std::min(bytes.size(), start + chunkSize)) });
        // The sequence number breaks ties, so actions with equal due times run in the order they
        // were queued.
        queue.emplace(std::make_pair(due, nextSequence++),
                      [this, source, list = std::move(list)] { deliverToPorts(source, list); });
        lastDueOfStream[source] = due;
        // With a delay of 0 and a gap of 1 ms, three chunks fall due at now, now + 1 ms and now +
        // 2 ms.
        due += std::chrono::milliseconds(std::max(0, chunking.gapMilliseconds));
    }
    queueChanged.notify_all();
}

void VirtualMidiSystem::injectPackets(EndpointRef source, const PacketList& packets, int delayMilliseconds)
{
    // The whole packet list is delivered in one action, in order with what else is queued for this
    // source.
    schedule([this, source, packets] { deliverToPorts(source, packets); }, delayMilliseconds, source);
}

std::vector<std::vector<uint8_t>> VirtualMidiSystem::getReceived(EndpointRef destination) const
{
    std::lock_guard<std::mutex> lock(stateMutex);
    for (const auto& endpoint : destinations)
        if (endpoint.ref == destination)
            return endpoint.received;
    return {};
}

void VirtualMidiSystem::clearReceived(EndpointRef destination)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    if (auto* endpoint = findDestination(destination))
        endpoint->received.clear();
}

int VirtualMidiSystem::getNumberOfConnections(EndpointRef source) const
{
    std::lock_guard<std::mutex> lock(stateMutex);
    int count = 0;
    for (const auto& [ref, port] : ports)
        count += (int) port.connections.count(source);
    return count;
}

void VirtualMidiSystem::setCallFailing(Call call, bool shouldFail)
{
    // The Call value indexes the flags: this switch is on or off, independent of the countdown
    // failNextCalls sets.
    failing[(size_t) call].store(shouldFail);
}

void VirtualMidiSystem::failNextCalls(Call call, int count)
{
    // Replaces any remaining count rather than adding to it; negative counts become 0.
    failuresToCome[(size_t) call].store(std::max(0, count));
}

void VirtualMidiSystem::setSysexCompletionDelay(int milliseconds)
{
    // Any negative delay means sendSysex never queues the completion.
    sysexCompletionDelay.store(milliseconds < 0 ? neverComplete : milliseconds);
}

bool VirtualMidiSystem::waitUntilIdle(int timeoutMilliseconds)
{
    // On the system thread the queue cannot drain while this waits, so it returns false at once.
    if (isSystemThread())
        return false;
    std::unique_lock<std::mutex> lock(queueMutex);
    // Idle means an empty queue and no action running; run signals becameIdle each time it finds
    // the queue empty.
    return becameIdle.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds),
                               [this] { return queue.empty() && !busy; });
}

bool VirtualMidiSystem::isSystemThread() const
{
    return std::this_thread::get_id() == thread.get_id();
}

// ---- the backend's calls ----------------------------------------------------

Status VirtualMidiSystem::createClient(const juce::String& name, NotifyCallback notify, ClientRef& client)
{
    // An injected failure comes before any check, so the failed call changes nothing.
    if (isFailing(Call::createClient))
        return errorInjectedFault;
    std::lock_guard<std::mutex> lock(stateMutex);
    client = makeObjectRef();
    clients[client] = { name, std::move(notify) };
    return noError;
}

Status VirtualMidiSystem::disposeClient(ClientRef client)
{
    if (isFailing(Call::disposeClient))
        return errorInjectedFault;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        // An unknown client is an error. Otherwise every port it owns goes too, and their
        // connections with them.
        if (clients.erase(client) == 0)
            return errorInvalidClient;
        for (auto it = ports.begin(); it != ports.end();)
            it = it->second.client == client ? ports.erase(it) : std::next(it);
    }
    // Returns only after any callback already running on the system thread has finished.
    waitForCallbacks();
    return noError;
}

Status VirtualMidiSystem::createInputPort(ClientRef client, const juce::String& name, ReadCallback read, PortRef& port)
{
    if (isFailing(Call::createInputPort))
        return errorInjectedFault;
    std::lock_guard<std::mutex> lock(stateMutex);
    if (clients.count(client) == 0)
        return errorInvalidClient;
    port = makeObjectRef();
    Port created;
    created.client = client;
    // Only input ports take connections and a read callback; connectSource refuses output ports.
    created.isInput = true;
    created.name = name;
    created.read = std::move(read);
    ports[port] = std::move(created);
    return noError;
}

Status VirtualMidiSystem::createOutputPort(ClientRef client, const juce::String& name, PortRef& port)
{
    if (isFailing(Call::createOutputPort))
        return errorInjectedFault;
    std::lock_guard<std::mutex> lock(stateMutex);
    if (clients.count(client) == 0)
        return errorInvalidClient;
    port = makeObjectRef();
    Port created;
    created.client = client;
    created.name = name;
    ports[port] = std::move(created);
    return noError;
}

Status VirtualMidiSystem::disposePort(PortRef port)
{
    if (isFailing(Call::disposePort))
        return errorInjectedFault;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        if (ports.erase(port) == 0)
            return errorInvalidPort;
    }
    waitForCallbacks();
    return noError;
}

Status VirtualMidiSystem::connectSource(PortRef port, EndpointRef source, void* connectionContext)
{
    if (isFailing(Call::connectSource))
        return errorInjectedFault;
    std::lock_guard<std::mutex> lock(stateMutex);
    auto found = ports.find(port);
    if (found == ports.end() || !found->second.isInput)
        return errorInvalidPort;
    if (!isSource(source))
        return errorUnknownEndpoint;
    // Connecting again replaces the context that deliverToPorts passes to the read callback.
    found->second.connections[source] = connectionContext;
    return noError;
}

Status VirtualMidiSystem::disconnectSource(PortRef port, EndpointRef source)
{
    if (isFailing(Call::disconnectSource))
        return errorInjectedFault;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        auto found = ports.find(port);
        if (found == ports.end())
            return errorInvalidPort;
        if (found->second.connections.erase(source) == 0)
            return errorNoConnection;
    }
    waitForCallbacks();
    return noError;
}

int VirtualMidiSystem::getNumberOfSources()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    return (int) sources.size();
}

int VirtualMidiSystem::getNumberOfDestinations()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    return (int) destinations.size();
}

EndpointRef VirtualMidiSystem::getSource(int index)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    // An index out of range gives the reference 0 rather than an error.
    return index >= 0 && index < (int) sources.size() ? sources[(size_t) index].ref : 0;
}

EndpointRef VirtualMidiSystem::getDestination(int index)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    return index >= 0 && index < (int) destinations.size() ? destinations[(size_t) index].ref : 0;
}

Status VirtualMidiSystem::getEndpointName(EndpointRef endpoint, juce::String& name)
{
    if (isFailing(Call::getEndpointName))
        return errorInjectedFault;
    std::lock_guard<std::mutex> lock(stateMutex);
    auto* found = findEndpoint(endpoint);
    if (found == nullptr)
        return errorUnknownEndpoint;
    name = found->endpointName;
    return noError;
}

Status VirtualMidiSystem::getDeviceName(EndpointRef endpoint, juce::String& name)
{
    if (isFailing(Call::getDeviceName))
        return errorInjectedFault;
    std::lock_guard<std::mutex> lock(stateMutex);
    auto* found = findEndpoint(endpoint);
    if (found == nullptr)
        return errorUnknownEndpoint;
    // An endpoint with an empty device name reports the property as unknown.
    if (found->deviceName.isEmpty())
        return errorUnknownProperty;
    name = found->deviceName;
    return noError;
}

Status VirtualMidiSystem::setIntegerProperty(EndpointRef endpoint, IntegerProperty property, int32_t value)
{
    if (isFailing(Call::setIntegerProperty))
        return errorInjectedFault;
    std::lock_guard<std::mutex> lock(stateMutex);
    auto* found = findEndpoint(endpoint);
    if (found == nullptr)
        return errorUnknownEndpoint;
    // Sets a property the endpoint already has or adds a new one.
    found->properties[property] = value;
    return noError;
}

Status VirtualMidiSystem::getIntegerProperty(EndpointRef endpoint, IntegerProperty property, int32_t& value)
{
    if (isFailing(Call::getIntegerProperty))
        return errorInjectedFault;
    std::lock_guard<std::mutex> lock(stateMutex);
    auto* found = findEndpoint(endpoint);
    if (found == nullptr)
        return errorUnknownEndpoint;
    auto property_ = found->properties.find(property);
    if (property_ == found->properties.end())
        return errorUnknownProperty;
    value = property_->second;
    return noError;
}

Status VirtualMidiSystem::send(PortRef outputPort, EndpointRef destination, const PacketList& packets)
{
    if (isFailing(Call::send))
        return errorInjectedFault;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        auto port = ports.find(outputPort);
        if (port == ports.end() || port->second.isInput)
            return errorInvalidPort;
        if (findDestination(destination) == nullptr)
            return errorUnknownEndpoint;
    }
    // Delivery is ordered after what is queued for the destination; each packet reaches the
    // handler as its own message.
    schedule(
        [this, destination, packets] {
            for (const auto& packet : packets.packets)
                deliverToDestination(destination, packet.bytes);
        },
        0, destination);
    return noError;
}

Status VirtualMidiSystem::sendSysex(SysexSendRequest request)
{
    if (isFailing(Call::sendSysex))
        return errorInjectedFault;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        if (findDestination(request.destination) == nullptr)
            return errorUnknownEndpoint;
    }
    const auto destination = request.destination;
    // Read once, so the delay in force at the moment of sending applies to this completion.
    const int completionDelay = sysexCompletionDelay.load();

    // Both under one hold of the queue, so that nothing the destination's
    // handler sends in reply can be delivered before the completion.
    std::lock_guard<std::mutex> lock(queueMutex);
    auto delivered = std::max(Clock::now(), lastDueOfStream[destination]);
    lastDueOfStream[destination] = delivered;
    queue.emplace(std::make_pair(delivered, nextSequence++),
                  [this, destination, bytes = std::move(request.bytes)] { deliverToDestination(destination, bytes); });
    // The completion falls due completionDelay after the bytes; with a delay of 0 it has the same
    // due time but a later sequence number, so it still runs after the delivery.
    if (completionDelay != neverComplete && request.completion)
        queue.emplace(std::make_pair(delivered + std::chrono::milliseconds(completionDelay), nextSequence++),
                      [this, completion = std::move(request.completion)] {
                          // Held like every other callback, so waitForCallbacks also waits for a
                          // running completion.
                          std::lock_guard<std::recursive_mutex> callbacks(callbackMutex);
                          completion();
                      });
    queueChanged.notify_all();
    return noError;
}

// ---- internals ----------------------------------------------------------------

bool VirtualMidiSystem::isFailing(Call call)
{
    // An always-failing call does not use up the countdown.
    if (failing[(size_t) call].load())
        return true;
    auto& remaining = failuresToCome[(size_t) call];
    int count = remaining.load();
    // The compare-exchange takes one unit only while the count is still positive, so concurrent
    // callers claim separate failures; on a lost race, count is reloaded and the loop retries.
    while (count > 0)
        if (remaining.compare_exchange_weak(count, count - 1))
            return true;
    return false;
}

VirtualMidiSystem::Endpoint* VirtualMidiSystem::findEndpoint(EndpointRef ref)
{
    // Sources are searched before destinations.
    for (auto* list : { &sources, &destinations })
        for (auto& endpoint : *list)
            if (endpoint.ref == ref)
                return &endpoint;
    return nullptr;
}

VirtualMidiSystem::Endpoint* VirtualMidiSystem::findDestination(EndpointRef ref)
{
    for (auto& endpoint : destinations)
        if (endpoint.ref == ref)
            return &endpoint;
    return nullptr;
}

bool VirtualMidiSystem::isSource(EndpointRef ref) const
{
    return std::any_of(sources.begin(), sources.end(), [ref](const Endpoint& e) { return e.ref == ref; });
}

// Stream 0 means no ordering against any endpoint; the returned value is the due time actually
// chosen.
VirtualMidiSystem::Clock::time_point VirtualMidiSystem::schedule(Action action, int delayMilliseconds,
                                                                 ObjectRef stream)
{
    std::lock_guard<std::mutex> lock(queueMutex);
    auto due = Clock::now() + std::chrono::milliseconds(std::max(0, delayMilliseconds));
    if (stream != 0)
    {
        due = std::max(due, lastDueOfStream[stream]);
        lastDueOfStream[stream] = due;
    }
    queue.emplace(std::make_pair(due, nextSequence++), std::move(action));
    queueChanged.notify_all();
    return due;
}

void VirtualMidiSystem::run()
{
    juce::Thread::setCurrentThreadName("VirtualMidiSystem");
    std::unique_lock<std::mutex> lock(queueMutex);
    while (!stopping)
    {
        if (queue.empty())
        {
            // Waiters in waitUntilIdle are woken each time the thread finds nothing left to do.
            becameIdle.notify_all();
            queueChanged.wait(lock);
            continue;
        }
        const auto due = queue.begin()->first.first;
        if (Clock::now() < due)
        {
            // A new action, perhaps due sooner, wakes this wait; the loop then looks at the front
            // of the queue again.
            queueChanged.wait_until(lock, due);
            continue;
        }
        auto action = std::move(queue.begin()->second);
        // The action is removed before it runs, so it may queue further actions without seeing
        // itself.
        queue.erase(queue.begin());
        busy = true;
        // Running without queueMutex lets the action call schedule, inject or sendSysex, which all
        // take it.
        lock.unlock();
        action();
        // Destroys the action and its captured data before queueMutex is taken again.
        action = nullptr;
        lock.lock();
        busy = false;
    }
    // On stopping, pending actions are dropped without running, and idle waiters are woken.
    queue.clear();
    busy = false;
    becameIdle.notify_all();
}

void VirtualMidiSystem::deliverToPorts(EndpointRef source, const PacketList& packets)
{
    // Held for the whole delivery so waitForCallbacks blocks until it ends; it is recursive so a
    // read callback may dispose or disconnect on this thread.
    std::lock_guard<std::recursive_mutex> callbacks(callbackMutex);

    // Listeners are gathered under stateMutex and called without it, so a callback can call back
    // into the system.
    std::vector<PortRef> listening;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        for (const auto& [ref, port] : ports)
            if (port.isInput && port.connections.count(source) != 0)
                listening.push_back(ref);
    }

    for (auto portRef : listening)
    {
        // A callback before this one may have disconnected or disposed it.
        ReadCallback read;
        void* context = nullptr;
        {
            std::lock_guard<std::mutex> lock(stateMutex);
            auto port = ports.find(portRef);
            if (port == ports.end())
                continue;
            auto connection = port->second.connections.find(source);
            if (connection == port->second.connections.end())
                continue;
            // The callback and context are copied out so the call runs without stateMutex held.
            read = port->second.read;
            context = connection->second;
        }
        if (read)
            read(packets, context);
    }
}

void VirtualMidiSystem::deliverToDestination(EndpointRef destination, const std::vector<uint8_t>& bytes)
{
    std::lock_guard<std::recursive_mutex> callbacks(callbackMutex);
    DestinationHandler handler;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        auto* endpoint = findDestination(destination);
        if (endpoint == nullptr)
            return;
        // The copy is kept before the handler runs, so getReceived shows it even if the handler
        // replies at once.
        if (endpoint->recording == Recording::kept)
            endpoint->received.push_back(bytes);
        handler = endpoint->handler;
    }
    if (handler)
        handler(bytes);
}

void VirtualMidiSystem::notifyClients(Notification notification)
{
    schedule(
        [this, notification] {
            std::lock_guard<std::recursive_mutex> callbacks(callbackMutex);
            // Clients are collected first and looked up again one by one, so a client disposed by
            // an earlier notification is skipped.
            std::vector<ClientRef> listening;
            {
                std::lock_guard<std::mutex> lock(stateMutex);
                for (const auto& [ref, client] : clients)
                    listening.push_back(ref);
            }
            for (auto clientRef : listening)
            {
                NotifyCallback notify;
                {
                    std::lock_guard<std::mutex> lock(stateMutex);
                    auto client = clients.find(clientRef);
                    if (client == clients.end())
                        continue;
                    notify = client->second.notify;
                }
                if (notify)
                    notify(notification);
            }
        },
        0);
}

void VirtualMidiSystem::waitForCallbacks()
{
    // Taking the lock waits for a callback running on the system's thread;
    // on that thread itself the lock is already held and this returns.
    std::lock_guard<std::recursive_mutex> callbacks(callbackMutex);
}
} // namespace platform::midi
