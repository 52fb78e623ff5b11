#pragma once

#include <alsa/asoundlib.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/midi/MidiBackend.h"

namespace platform::midi
{
// The ALSA sequencer behind our MIDI layer: the MIDI system of a Linux
// desktop. Sources are the other clients' ports that can be read from and
// subscribed to, destinations those that can be written to, named by client
// ("device") and port ("endpoint"), in the sequencer's order. All of our
// layer's clients share one sequencer client; our ports are ports of it.
//
// One thread ("AlsaMidiInput") reads the sequencer and delivers incoming
// events, port announcements (as setup-changed) and send completions.
class AlsaMidiSystem : public MidiBackend
{
public:
    // The system, or nullptr when /dev/snd/seq cannot be opened.
    static std::shared_ptr<AlsaMidiSystem> open();

    ~AlsaMidiSystem() override;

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
    struct Address
    {
        int client = -1;
        int port = -1;
        bool operator<(const Address& other) const
        {
            return client != other.client ? client < other.client : port < other.port;
        }
    };

    struct Client
    {
        NotifyCallback notify;
    };

    struct Port
    {
        ClientRef client = 0;
        int alsaPort = -1;
        bool isInput = false;
        ReadCallback read;
        std::map<EndpointRef, void*> connections;
    };

    // One event read from the sequencer, copied out of its buffer.
    struct Incoming
    {
        int destinationPort = -1;
        Address source;
        bool announcement = false;
        std::vector<uint8_t> bytes;
    };

    AlsaMidiSystem(snd_seq_t* sequencer, int wakeReadFd, int wakeWriteFd);

    // The endpoints in the sequencer's order (sequencer lock held).
    std::vector<Address> listEndpoints(bool sources);
    EndpointRef refFor(const Address& address);
    bool findAddress(EndpointRef endpoint, Address& address);
    // Sends the bytes; a completion is queued for the input thread once they
    // have gone out.
    Status sendBytes(int alsaPort, const Address& destination, const std::vector<uint8_t>& bytes,
                     std::function<void()> completion = {});

    void run();
    std::vector<Incoming> readPendingEvents();
    void deliver(const std::vector<Incoming>& events);
    void runCompletions();
    void wake();
    void waitForCallbacks();

    snd_seq_t* sequencer;
    int ownClient = -1;
    int announcePort = -1;
    int wakeRead, wakeWrite;

    // Every sequencer call is made under this lock.
    std::mutex sequencerMutex;

    std::mutex stateMutex;
    std::map<ClientRef, Client> clients;
    std::map<PortRef, Port> ports;
    std::map<Address, EndpointRef> refsByAddress;
    std::map<EndpointRef, Address> addressesByRef;
    std::map<EndpointRef, std::map<IntegerProperty, int32_t>> properties;

    // Taken inside the sequencer lock by senders, alone by the input thread.
    std::mutex completionMutex;
    std::deque<std::function<void()>> completions;

    // Held while any callback runs; recursive so that callbacks may dispose.
    std::recursive_mutex callbackMutex;

    std::atomic<bool> stopping { false };
    std::thread thread;
};
} // namespace platform::midi
