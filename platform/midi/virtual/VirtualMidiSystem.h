#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/midi/MidiBackend.h"

namespace platform::midi
{
// How bytes injected into a virtual source are cut into packets: chunkSize
// bytes per packet (0 = one packet), each packet delivered gapMilliseconds
// after the one before, the first one delayMilliseconds from now.
struct InjectionChunking
{
    int chunkSize = 0;
    int gapMilliseconds = 0;
    int delayMilliseconds = 0;
};

// An in-process MIDI system. Code creates sources (and injects bytes into
// them, in chunks of any size with optional gaps) and destinations (which
// may record, and may hand to a handler, whatever is sent to them), removes them
// again (clients hear setup-changed), and injects faults: any call can be
// made to fail, and system-exclusive send completions can arrive late or
// never.
//
// Everything that reaches ports, destinations, clients and completions is
// delivered in time order on the system's own thread ("VirtualMidiSystem").
// Deliveries from one source (or to one destination) keep their order, like
// bytes on a cable. Destroying the system stops that thread; what had not
// been delivered yet is dropped.
class VirtualMidiSystem : public MidiBackend
{
public:
    // Receives the bytes of every packet or system-exclusive send that
    // reaches a destination, on the system's thread.
    using DestinationHandler = std::function<void(const std::vector<uint8_t>& bytes)>;

    // Whether a destination keeps what reaches it for getReceived. One that
    // stays for a whole session and is read by nobody keeps nothing, so that
    // every byte ever sent to it does not stay in memory.
    enum class Recording
    {
        kept,
        notKept
    };

    // The calls that fault injection can make fail.
    enum class Call
    {
        createClient,
        disposeClient,
        createInputPort,
        createOutputPort,
        disposePort,
        connectSource,
        disconnectSource,
        getEndpointName,
        getDeviceName,
        setIntegerProperty,
        getIntegerProperty,
        send,
        sendSysex,
        numberOfCalls
    };

    // For setSysexCompletionDelay: the completion never comes.
    static constexpr int neverComplete = -1;

    using Chunking = InjectionChunking;

    VirtualMidiSystem();
    ~VirtualMidiSystem() override;

    // An empty device name makes an endpoint that belongs to no device.
    EndpointRef addSource(const juce::String& deviceName, const juce::String& endpointName);
    EndpointRef addDestination(const juce::String& deviceName, const juce::String& endpointName,
                               DestinationHandler handler = nullptr, Recording recording = Recording::kept);

    // Removes a source or destination: ports connected to it are
    // disconnected, and every client hears setup-changed. When this returns,
    // the destination's handler is not running and will not be called again.
    bool removeEndpoint(EndpointRef endpoint);

    // Sends bytes from a source to every input port connected to it; each
    // chunk is one read callback with a packet list of one packet.
    void inject(EndpointRef source, const std::vector<uint8_t>& bytes, Chunking chunking = {});
    // Sends one packet list (one read callback) from a source.
    void injectPackets(EndpointRef source, const PacketList& packets, int delayMilliseconds = 0);

    // What reached a destination: one entry per packet or system-exclusive
    // send, in arrival order; always empty for one that keeps nothing.
    std::vector<std::vector<uint8_t>> getReceived(EndpointRef destination) const;
    void clearReceived(EndpointRef destination);

    // The number of input ports connected to a source.
    int getNumberOfConnections(EndpointRef source) const;

    // Makes every later call of the kind fail, or none.
    void setCallFailing(Call call, bool failing);
    // Makes only the next count calls of the kind fail.
    void failNextCalls(Call call, int count);
    // Delay of every later system-exclusive completion after the bytes have
    // reached the destination, or neverComplete. 0 at first.
    void setSysexCompletionDelay(int milliseconds);

    // Waits until everything scheduled so far (delayed deliveries included)
    // has been delivered. False on time-out or when called on the system's
    // own thread.
    bool waitUntilIdle(int timeoutMilliseconds = 5000);

    bool isSystemThread() const;

    // MidiBackend
    Status createClient(const juce::String& name, NotifyCallback notify, ClientRef& client) override;
    Status disposeClient(ClientRef client) override;
    Status createInputPort(ClientRef client, const juce::String& name, ReadCallback read, PortRef& port) override;
    Status createOutputPort(ClientRef client, const juce::String& name, PortRef& port) override;
    Status disposePort(PortRef port) override;
    Status connectSource(PortRef port, EndpointRef source, void* connectionContext) override;
    Status disconnectSource(PortRef port, EndpointRef source) override;
    int getNumberOfSources() override;
    int getNumberOfDestinations() override;
    EndpointRef getSource(int index) override;
    EndpointRef getDestination(int index) override;
    Status getEndpointName(EndpointRef endpoint, juce::String& name) override;
    Status getDeviceName(EndpointRef endpoint, juce::String& name) override;
    Status setIntegerProperty(EndpointRef endpoint, IntegerProperty property, int32_t value) override;
    Status getIntegerProperty(EndpointRef endpoint, IntegerProperty property, int32_t& value) override;
    Status send(PortRef outputPort, EndpointRef destination, const PacketList& packets) override;
    Status sendSysex(SysexSendRequest request) override;

private:
    struct Endpoint
    {
        EndpointRef ref = 0;
        juce::String deviceName, endpointName;
        std::map<IntegerProperty, int32_t> properties;
        DestinationHandler handler;
        Recording recording = Recording::kept;
        std::vector<std::vector<uint8_t>> received;
    };

    struct Client
    {
        juce::String name;
        NotifyCallback notify;
    };

    struct Port
    {
        ClientRef client = 0;
        bool isInput = false;
        juce::String name;
        ReadCallback read;
        std::map<EndpointRef, void*> connections;
    };

    using Clock = std::chrono::steady_clock;
    using Action = std::function<void()>;

    bool isFailing(Call call);
    Endpoint* findEndpoint(EndpointRef ref);
    Endpoint* findDestination(EndpointRef ref);
    bool isSource(EndpointRef ref) const;

    // Schedules an action at now + delay, but not before the last action of
    // the same stream (a source or destination; 0 = no stream).
    Clock::time_point schedule(Action action, int delayMilliseconds, ObjectRef stream = 0);
    void run();

    void deliverToPorts(EndpointRef source, const PacketList& packets);
    void deliverToDestination(EndpointRef destination, const std::vector<uint8_t>& bytes);
    void notifyClients(Notification notification);
    // Returns once no callback is running on another thread.
    void waitForCallbacks();

    mutable std::mutex stateMutex;
    std::vector<Endpoint> sources, destinations;
    std::map<ClientRef, Client> clients;
    std::map<PortRef, Port> ports;

    // Held while any callback runs; recursive so that callbacks may dispose.
    std::recursive_mutex callbackMutex;

    std::mutex queueMutex;
    std::condition_variable queueChanged, becameIdle;
    std::map<std::pair<Clock::time_point, uint64_t>, Action> queue;
    std::map<ObjectRef, Clock::time_point> lastDueOfStream;
    uint64_t nextSequence = 0;
    bool busy = false;
    bool stopping = false;

    std::array<std::atomic<bool>, (size_t) Call::numberOfCalls> failing {};
    std::array<std::atomic<int>, (size_t) Call::numberOfCalls> failuresToCome {};
    std::atomic<int> sysexCompletionDelay { 0 };

    std::thread thread;
};
} // namespace platform::midi
