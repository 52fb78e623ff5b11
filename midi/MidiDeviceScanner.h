#pragma once

#include <juce_events/juce_events.h>

#include <memory>
#include <mutex>
#include <vector>

#include "application/ListenerHolder.h"
#include "midi/MidiDeviceScannerListener.h"
#include "platform/midi/MidiTypes.h"

namespace midi
{
// Finds the instrument among all MIDI ports: it opens every input and
// output of the MIDI layer (in the layer's index space, the one the port
// wrapper uses), sends the search request on every output, and waits once
// for the search reply that names the instrument's family (and member). The
// reply tells both ports: the input it arrived on, and the output whose
// index it echoes.
//
// A scan runs on the thread "MidiDeviceScannerThread"; its end reaches the
// listeners asynchronously on the message thread, after every port the scan
// opened has been closed again.
class MidiDeviceScanner : public ListenerHolder<MidiDeviceScannerListener>,
                          public juce::Thread,
                          public juce::AsyncUpdater
{
public:
    MidiDeviceScanner();
    // Stops a running scan, joins its thread and closes its ports.
    ~MidiDeviceScanner() override;

    // Starts a scan for the family and member codes (member -1: any member).
    // Does nothing while a scan is running. Message thread.
    void startScan(int familyId, int memberId);

    bool isScanning() const noexcept { return scanning; }

    using ListenerHolder<MidiDeviceScannerListener>::addListener;
    using ListenerHolder<MidiDeviceScannerListener>::removeListener;
    using juce::Thread::addListener;
    using juce::Thread::removeListener;

    // The result of the last scan that ended: the input and output index of
    // the instrument, -1 when it was not found.
    bool hasFound() const;
    int getFoundInputIndex() const;
    int getFoundOutputIndex() const;

    // The search request sent on the output with the index.
    static std::vector<uint8_t> makeSearchRequest(int outputIndex);

    void run() override;
    void handleAsyncUpdate() override;

private:
    class ScanInput;

    bool openAllDevices();
    void closeAllDevices();
    void handleReply(int inputIndex, const uint8_t* bytes, int length);

    platform::midi::ClientRef client = 0;
    std::vector<std::unique_ptr<ScanInput>> inputs;
    platform::midi::PortRef outputPort = 0;
    std::vector<platform::midi::EndpointRef> outputs;
    juce::StringArray inputNames, outputNames;
    bool scanning = false;

    juce::WaitableEvent replyReceived;

    // Guards what the scanner thread and the layer's thread read or write:
    // the time-out and the codes of the scan, the output indexes and the
    // result. startScan writes them while a scan may be running.
    mutable std::mutex resultLock;
    int timeoutMs = 1500;
    std::vector<int> outputIndexes;
    int scanFamilyId = -1;
    int scanMemberId = -1;
    bool found = false;
    int foundInputIndex = -1;
    int foundOutputIndex = -1;
};
} // namespace midi
