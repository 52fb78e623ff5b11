#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "midi/CDWXMidiListener.h"
#include "midi/CDWXMidiMessage.h"
#include "midi/MidiInputParser.h"
#include "platform/midi/MidiTypes.h"

// The application's connection to the instrument over our MIDI layer: one
// client, at most one input port connected to one source and at most one
// output port aimed at one destination. Everything arriving on the input is
// reassembled into complete messages and handed to the listeners; messages
// go out through sendMessage.
//
// Sources and destinations are named by their index among all of the
// layer's sources or destinations, as getSourceName and getDestinationName
// list them.
//
// Threads: listener callbacks come on a thread of the MIDI layer, under the
// listener lock. Every other member may be called from any thread; opening
// and closing are serialised, and closing while another thread sends is safe
// (the send is cancelled). Do not hold the listener lock while closing.
class CDWXMidi
{
public:
    CDWXMidi();
    // Closes the ports, disposes of the client and cancels outstanding sends;
    // no callback or late send completion reaches the object afterwards.
    virtual ~CDWXMidi();

    CDWXMidi(const CDWXMidi&) = delete;
    CDWXMidi& operator=(const CDWXMidi&) = delete;

    // False when a client exists already, the name is missing or the layer
    // refuses.
    virtual bool createClient(const char* name);
    // True at once when there is no client.
    virtual bool disposeClient();

    // Connects the input to the source at the index. False when an input is
    // open, the index is out of range or the layer refuses.
    bool openInput(int index);
    void closeInput();

    // Aims the output at the destination at the index, after asking it for
    // embedded-entity handling and a system-exclusive speed of 625000
    // (the answers are printed as "Speed: %i" and "Embedded: %i"). False
    // when an output is open, the index is out of range or the layer refuses.
    bool openOutput(int index);
    // Closes the output and cancels system-exclusive sends still waiting.
    void closeOutput();

    bool isInputOpen() const;
    bool isOutputOpen() const;
    int getInputIndex() const;  // -1 when closed
    int getOutputIndex() const; // -1 when closed

    // Listeners are not owned. Adding does not check for duplicates; removing
    // erases the first equal entry. Both may be called from inside a
    // callback.
    void addListener(CDWXMidiListener* listener);
    void removeListener(CDWXMidiListener* listener);
    // Drops every listener: none hears anything from then on.
    void removeAllListeners();
    juce::CriticalSection& getListenerLock() noexcept { return listenerLock; }
    // Returns once the read being delivered now (which may hold several
    // messages that arrived together) has reached every listener.
    void waitForDeliveryInProgress();

    // Sends one message on the output; nothing without an output. A
    // system-exclusive message (first byte 0xF0) goes out whole and the call
    // waits until it has gone out, at most 500 ms, or until the output is
    // closed; any other message takes up to three bytes (missing ones as 0)
    // and does not wait. Not for listener callbacks: a system-exclusive send
    // from there would wait its full time, as the completion comes on the
    // same thread.
    void sendMessage(const uint8_t* bytes, int length);

    // As sendMessage, and whenSent runs exactly once before the call
    // returns: for a system-exclusive message at its completion, on the
    // layer's thread, before anything the layer delivers after that
    // completion; when the wait ends without it (given up, cancelled by
    // closing), on the calling thread as the send counts as done; for
    // anything else, or without an output, at once.
    void sendMessage(const uint8_t* bytes, int length, const std::function<void()>& whenSent);

    // The length of a message by its status byte (3 for a data byte).
    static int getMessageLength(uint8_t status);

    // "device - endpoint" of the source or destination at the index; a part
    // that cannot be read stays empty. Empty for an index out of range.
    static juce::String getSourceName(int index);
    static juce::String getDestinationName(int index);
    static int getNumberOfSources();
    static int getNumberOfDestinations();

private:
    struct PendingSend;
    struct CallbackTarget;
    class ParserSink;

    void sendShortMessage(const uint8_t* bytes, int length);
    // Hands a system-exclusive message to the layer; nullptr without an
    // output (nothing is pending then).
    std::shared_ptr<PendingSend> startSysExSend(const uint8_t* bytes, int length,
                                                const std::function<void()>& whenSent);
    void readPackets(const platform::midi::PacketList& packets);
    void setupChanged();
    void sysExSent(int length);
    void cancelPendingSends();

    template <typename Callback>
    void callListeners(Callback&& callback);

    // Serialises opening and closing (they wait for the layer's callbacks).
    juce::CriticalSection openCloseLock;
    // Guards the fields below it; held only briefly, never while waiting.
    mutable juce::CriticalSection portLock;
    platform::midi::ClientRef client = 0;
    platform::midi::PortRef inputPort = 0;
    platform::midi::PortRef outputPort = 0;
    platform::midi::EndpointRef source = 0;
    platform::midi::EndpointRef destination = 0;
    int inputIndex = -1;
    int outputIndex = -1;

    std::unique_ptr<ParserSink> parserSink;
    midi::MidiInputParser parser;

    juce::CriticalSection listenerLock;
    std::vector<CDWXMidiListener*> listeners;

    std::mutex pendingLock;
    std::vector<std::shared_ptr<PendingSend>> pendingSends;

    // Reached by the layer's callbacks; cut off by the destructor.
    std::shared_ptr<CallbackTarget> callbackTarget;
};
