/*
 * Wraps the MIDI layer's client and its input and output ports, turning arriving packets into
 * listener calls and outgoing bytes into layer sends. Opening and closing run under openCloseLock
 * and touch the port fields only briefly under portLock, which the send calls also hold while they
 * use the port. Arriving packets go from the layer's read callback through readPackets into the
 * parser, whose ParserSink fans each complete message out to a snapshot of the listeners. Each
 * system-exclusive send gets its own PendingSend, signalled by the layer's completion, by a
 * refused send or by closeOutput, while the sender waits on it for a limited time. Layer callbacks
 * reach the object only through the shared CallbackTarget, which the destructor cuts off under its
 * mutex.
 */
#include "midi/CDWXMidi.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "midi/ProtocolTimeout.h"
#include "platform/midi/MidiSystem.h"

namespace layer = platform::midi;

namespace
{
// Asked of the destination when the output opens; openOutput then reads back and prints whatever
// value the destination actually reports.
constexpr int32_t requestedMaxSysExSpeed = 625000;
// Base wait for one system-exclusive send; it is passed through protocolTimeout before use.
constexpr int sysExSendTimeoutMs = 500;

// A null endpoint gives an empty string; an unreadable part becomes empty but the separator stays,
// so a missing device name gives a result that starts with " - ".
juce::String getDisplayName(layer::EndpointRef endpoint)
{
    if (endpoint == 0)
        return {};
    juce::String deviceName, endpointName;
    if (layer::getDeviceName(endpoint, deviceName) != layer::noError)
        deviceName = {};
    if (layer::getEndpointName(endpoint, endpointName) != layer::noError)
        endpointName = {};
    return deviceName + " - " + endpointName;
}
} // namespace

// One system-exclusive send: its own completion, so a late one cannot be
// taken for the completion of a later send.
struct CDWXMidi::PendingSend
{
    // Manual reset, so a signal that comes before the sender starts waiting is not lost.
    juce::WaitableEvent finished { true };
    // Set by cancelPendingSends; a completion arriving afterwards skips the listener report and
    // the hook and only signals finished.
    std::atomic<bool> cancelled { false };

    // The sender's hook: run by the completion while the sender still waits,
    // else by the sender when it stops waiting; never both, never later.
    std::mutex hookLock;
    std::function<void()> whenSent;

    // Moving the hook out and clearing it under hookLock leaves it empty for the second caller, so
    // it runs at most once; a concurrent caller waits on hookLock until the running hook returns.
    void runHookOnce()
    {
        std::lock_guard<std::mutex> lock(hookLock);
        if (whenSent)
        {
            auto hook = std::move(whenSent);
            whenSent = nullptr;
            hook();
        }
    }
};

// What the layer's callbacks hold: they reach the wrapper only while owner is
// set, and the destructor clears it under the mutex.
struct CDWXMidi::CallbackTarget
{
    // Held by each layer callback while it uses owner, and by the destructor while clearing it, so
    // a callback either runs against a live object or finds nullptr.
    std::mutex mutex;
    CDWXMidi* owner = nullptr;
};

template <typename Callback>
void CDWXMidi::callListeners(Callback&& callback)
{
    // juce::CriticalSection is recursive, so a callback on this thread may call addListener or
    // removeListener and take the lock again without deadlock.
    const juce::ScopedLock lock(listenerLock);
    // A listener may change the list from inside its callback: one removed
    // before its turn is skipped, one added meanwhile waits for the next
    // message.
    const auto snapshot = listeners;
    // Each snapshot entry is checked against the live list before it is called; a listener added
    // twice is called twice.
    for (auto* listener : snapshot)
        if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end())
            callback(*listener);
}

// Runs on whatever thread feeds the parser, which is the layer's read callback with listenerLock
// already held.
class CDWXMidi::ParserSink : public midi::MidiInputParser::Sink
{
public:
    explicit ParserSink(CDWXMidi& owner) : owner(owner) {}

    void shortMessage(const uint8_t* bytes, int length) override
    {
        // The message is built once and passed by reference to every listener, so a listener
        // copies whatever it keeps.
        const CDWXMidiMessage message(bytes, (uint32_t) length);
        owner.callListeners([&](CDWXMidiListener& listener) { listener.handleShortMessage(&owner, message); });
    }

    void sysExProgress(int byteCount, const uint8_t* chunk) override
    {
        owner.callListeners([&](CDWXMidiListener& listener) { listener.handleSysExProgress(&owner, byteCount, chunk); });
    }

    // The last chunk's progress is reported before the complete message, so a progress tracker
    // sees the final bytes first.
    void sysExMessage(const uint8_t* bytes, int length, int progressByteCount, const uint8_t* chunk) override
    {
        const CDWXMidiMessage message(bytes, (uint32_t) length);
        owner.callListeners([&](CDWXMidiListener& listener) {
            listener.handleSysExProgress(&owner, progressByteCount, chunk);
            listener.handleSysExMessage(&owner, message);
        });
    }

private:
    CDWXMidi& owner;
};

// parser is built from *parserSink, so parserSink must stay declared before parser for this
// initialisation order to hold.
CDWXMidi::CDWXMidi()
    : parserSink(std::make_unique<ParserSink>(*this)),
      parser(*parserSink),
      callbackTarget(std::make_shared<CallbackTarget>())
{
    callbackTarget->owner = this;
}

// Closing first lets closeOutput wake any send still waiting; clearing owner last, under the
// mutex, waits out a callback in progress and stops later callbacks and late completions from
// reaching the object.
CDWXMidi::~CDWXMidi()
{
    closeOutput();
    closeInput();
    disposeClient();

    std::lock_guard<std::mutex> lock(callbackTarget->mutex);
    callbackTarget->owner = nullptr;
}

// The duplicate check and the store take portLock separately around the layer call; openCloseLock
// keeps a second createClient from slipping in between.
bool CDWXMidi::createClient(const char* name)
{
    const juce::ScopedLock openClose(openCloseLock);
    {
        const juce::ScopedLock ports(portLock);
        if (client != 0)
            return false; // a client exists already
    }
    if (name == nullptr)
        return false;

    layer::ClientRef created = 0;
    // Captures the shared target rather than this, so a notification after destruction finds owner
    // null; other notification kinds are ignored.
    auto notify = [target = callbackTarget](layer::Notification notification) {
        if (notification != layer::Notification::setupChanged)
            return;
        std::lock_guard<std::mutex> lock(target->mutex);
        if (target->owner != nullptr)
            target->owner->setupChanged();
    };
    if (layer::createClient(juce::String::fromUTF8(name), notify, created) != layer::noError)
        return false;

    const juce::ScopedLock ports(portLock);
    client = created;
    return true;
}

// When the layer refuses, client stays set, so a later call tries again.
bool CDWXMidi::disposeClient()
{
    const juce::ScopedLock openClose(openCloseLock);
    layer::ClientRef current = 0;
    {
        const juce::ScopedLock ports(portLock);
        current = client;
    }
    if (current == 0)
        return true;
    if (layer::disposeClient(current) != layer::noError)
        return false;

    const juce::ScopedLock ports(portLock);
    client = 0;
    return true;
}

bool CDWXMidi::openInput(int index)
{
    const juce::ScopedLock openClose(openCloseLock);
    layer::ClientRef currentClient = 0;
    {
        const juce::ScopedLock ports(portLock);
        if (inputPort != 0)
            return false; // already open
        currentClient = client;
    }
    // The count can change before getSource runs, which is why a 0 endpoint is checked again after
    // the port exists.
    if (index < 0 || index >= layer::getNumberOfSources())
        return false;

    // No callback reaches this wrapper's parser now, so it can start afresh.
    parser.reset();

    layer::PortRef port = 0;
    auto read = [target = callbackTarget](const layer::PacketList& packets, void*) {
        std::lock_guard<std::mutex> lock(target->mutex);
        if (target->owner != nullptr)
            target->owner->readPackets(packets);
    };
    if (layer::createInputPort(currentClient, "DWXMidiInPort", read, port) != layer::noError)
        return false;

    const auto endpoint = layer::getSource(index);
    if (endpoint == 0 || layer::connectSource(port, endpoint, nullptr) != layer::noError)
    {
        // An unconnectable port is disposed of, so a failed open leaves every field unchanged.
        layer::disposePort(port);
        return false;
    }

    // Fields are set only after every layer step has succeeded, so isInputOpen never reports a
    // half-open input.
    const juce::ScopedLock ports(portLock);
    inputPort = port;
    source = endpoint;
    inputIndex = index;
    return true;
}

void CDWXMidi::closeInput()
{
    const juce::ScopedLock openClose(openCloseLock);
    layer::PortRef port = 0;
    layer::EndpointRef connected = 0;
    {
        // Fields are cleared first, so readers see the input closed before the layer calls, which
        // run outside portLock.
        const juce::ScopedLock ports(portLock);
        port = inputPort;
        connected = source;
        inputPort = 0;
        source = 0;
        inputIndex = -1;
    }
    if (port == 0)
        return;
    layer::disconnectSource(port, connected);
    layer::disposePort(port);
}

bool CDWXMidi::openOutput(int index)
{
    const juce::ScopedLock openClose(openCloseLock);
    layer::ClientRef currentClient = 0;
    {
        const juce::ScopedLock ports(portLock);
        if (outputPort != 0)
            return false; // already open
        currentClient = client;
    }
    if (index < 0 || index >= layer::getNumberOfDestinations())
        return false;
    const auto endpoint = layer::getDestination(index);
    if (endpoint == 0)
        return false;

    // Whether the destination accepts these is up to its driver.
    layer::setIntegerProperty(endpoint, layer::IntegerProperty::isEmbeddedEntity, 1);
    layer::setIntegerProperty(endpoint, layer::IntegerProperty::maxSysExSpeed, requestedMaxSysExSpeed);

    layer::PortRef port = 0;
    if (layer::createOutputPort(currentClient, "DWXMidiOutPort", port) != layer::noError)
        return false;

    int32_t speed = 0;
    // The printed defaults are 255 when the embedded value cannot be read and 0 when the speed
    // cannot.
    int32_t embedded = 255;
    int32_t value = 0;
    if (layer::getIntegerProperty(endpoint, layer::IntegerProperty::maxSysExSpeed, value) == layer::noError)
        speed = value;
    if (layer::getIntegerProperty(endpoint, layer::IntegerProperty::isEmbeddedEntity, value) == layer::noError)
        embedded = value;
    std::printf("Speed: %i\n", (int) speed);
    std::printf("Embedded: %i\n", (int) embedded);
    std::fflush(stdout);

    const juce::ScopedLock ports(portLock);
    outputPort = port;
    destination = endpoint;
    outputIndex = index;
    return true;
}

void CDWXMidi::closeOutput()
{
    // openCloseLock is held for the whole close, so no openOutput can install a new port between
    // clearing the fields and disposing of the old one.
    const juce::ScopedLock openClose(openCloseLock);
    layer::PortRef port = 0;
    {
        const juce::ScopedLock ports(portLock);
        port = outputPort;
        outputPort = 0;
        destination = 0;
        outputIndex = -1;
    }
    // Sends registered before the fields were cleared are woken here; later
    // ones find no output.
    cancelPendingSends();
    if (port != 0)
        layer::disposePort(port);
}

bool CDWXMidi::isInputOpen() const
{
    const juce::ScopedLock ports(portLock);
    return inputPort != 0;
}

bool CDWXMidi::isOutputOpen() const
{
    const juce::ScopedLock ports(portLock);
    return outputPort != 0;
}

int CDWXMidi::getInputIndex() const
{
    const juce::ScopedLock ports(portLock);
    return inputIndex;
}

int CDWXMidi::getOutputIndex() const
{
    const juce::ScopedLock ports(portLock);
    return outputIndex;
}

void CDWXMidi::addListener(CDWXMidiListener* listener)
{
    const juce::ScopedLock lock(listenerLock);
    listeners.push_back(listener);
}

void CDWXMidi::removeListener(CDWXMidiListener* listener)
{
    const juce::ScopedLock lock(listenerLock);
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end())
        listeners.erase(found);
}

void CDWXMidi::removeAllListeners()
{
    const juce::ScopedLock lock(listenerLock);
    listeners.clear();
}

void CDWXMidi::sendMessage(const uint8_t* bytes, int length)
{
    sendMessage(bytes, length, {});
}

// For example {0x90, 0x3C, 0x40} goes out without waiting and whenSent runs at once; bytes
// starting 0xF0 wait for their completion; null bytes or length 0 send nothing but still run
// whenSent.
void CDWXMidi::sendMessage(const uint8_t* bytes, int length, const std::function<void()>& whenSent)
{
    std::shared_ptr<PendingSend> pending;
    if (bytes != nullptr && length > 0)
    {
        if (bytes[0] == 0xF0)
            pending = startSysExSend(bytes, length, whenSent);
        else
            sendShortMessage(bytes, length);
    }
    // pending is null for a short message, empty input, no output or a refused registration, so
    // the hook runs here on the calling thread.
    if (pending == nullptr)
    {
        if (whenSent)
            whenSent();
        return;
    }

    // Gone out, given up after the wait, or cancelled by closing: the send
    // counts as done either way. Without its completion it counts as done
    // now; the layer delivers nothing that follows a completion before it.
    pending->finished.wait(midi::protocolTimeout(sysExSendTimeoutMs));
    // Runs the hook only if the completion has not, for example after a time-out or a cancel.
    pending->runHookOnce();

    std::lock_guard<std::mutex> lock(pendingLock);
    // Removes only this send's entry; if cancelPendingSends has cleared the list already, nothing
    // is erased.
    pendingSends.erase(std::remove(pendingSends.begin(), pendingSends.end(), pending), pendingSends.end());
}

void CDWXMidi::sendShortMessage(const uint8_t* bytes, int length)
{
    // Padded with zeros to three bytes and cut to the length the status byte implies; a first byte
    // below 0x80, being a data byte, gives three bytes, and a fourth input byte is dropped.
    uint8_t message[3] = { 0, 0, 0 };
    std::copy(bytes, bytes + std::min(length, 3), message);
    layer::PacketList packets;
    packets.packets.push_back({ 0, std::vector<uint8_t>(message, message + getMessageLength(message[0])) });

    // Sending under portLock keeps closeOutput from disposing of the port during the send; without
    // an output the message is dropped.
    const juce::ScopedLock ports(portLock);
    if (outputPort != 0)
        layer::send(outputPort, destination, packets);
}

std::shared_ptr<CDWXMidi::PendingSend> CDWXMidi::startSysExSend(const uint8_t* bytes, int length,
                                                                const std::function<void()>& whenSent)
{
    // Made before the output check, so without an output the hook's copy here is discarded and
    // sendMessage runs its own whenSent instead.
    auto pending = std::make_shared<PendingSend>();
    pending->whenSent = whenSent;

    const juce::ScopedLock ports(portLock);
    if (outputPort == 0)
        return nullptr;

    layer::SysexSendRequest request;
    request.destination = destination;
    request.bytes.assign(bytes, bytes + length);
    // Captures pending by shared pointer, so the record outlives sendMessage until the layer runs
    // the completion, and captures the target instead of this.
    request.completion = [target = callbackTarget, pending, length] {
        if (!pending->cancelled.load())
        {
            {
                std::lock_guard<std::mutex> lock(target->mutex);
                if (target->owner != nullptr)
                    target->owner->sysExSent(length);
            }
            pending->runHookOnce();
        }
        pending->finished.signal();
    };

    {
        std::lock_guard<std::mutex> lock(pendingLock);
        // Registered while portLock is still held, so closeOutput cannot clear the fields before
        // this send is in the list it cancels.
        pendingSends.push_back(pending);
    }
    // A refused send is signalled at once, so the caller does not wait out the time; sendMessage
    // then runs the hook.
    if (layer::sendSysex(std::move(request)) != layer::noError)
        pending->finished.signal();
    return pending;
}

void CDWXMidi::cancelPendingSends()
{
    // Each send is marked cancelled before it is woken, so a completion arriving later skips the
    // report and the hook.
    std::lock_guard<std::mutex> lock(pendingLock);
    for (auto& pending : pendingSends)
    {
        pending->cancelled.store(true);
        pending->finished.signal();
    }
    pendingSends.clear();
}

int CDWXMidi::getMessageLength(uint8_t status)
{
    return midi::MidiInputParser::getMessageLength(status);
}

juce::String CDWXMidi::getSourceName(int index)
{
    return getDisplayName(layer::getSource(index));
}

juce::String CDWXMidi::getDestinationName(int index)
{
    return getDisplayName(layer::getDestination(index));
}

int CDWXMidi::getNumberOfSources()
{
    return layer::getNumberOfSources();
}

int CDWXMidi::getNumberOfDestinations()
{
    return layer::getNumberOfDestinations();
}

void CDWXMidi::waitForDeliveryInProgress()
{
    // Taking and releasing listenerLock blocks until a readPackets in progress returns; a read
    // that starts later is not waited for.
    const juce::ScopedLock lock(listenerLock);
}

void CDWXMidi::readPackets(const layer::PacketList& packets)
{
    // One read is delivered whole under the listener lock, so that
    // waitForDeliveryInProgress can wait for what arrived together.
    const juce::ScopedLock lock(listenerLock);
    // A message split over packets or reads is reassembled by the parser's state, which openInput
    // resets.
    for (const auto& packet : packets.packets)
        parser.parse(packet.bytes.data(), (int) packet.bytes.size());
}

void CDWXMidi::setupChanged()
{
    callListeners([this](CDWXMidiListener& listener) { listener.handleMidiSetupChanged(this, 0, 0); });
}

void CDWXMidi::sysExSent(int length)
{
    callListeners([this, length](CDWXMidiListener& listener) { listener.handleSysExSent(this, length); });
}
