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
// The MIDI system needs time to settle between opening ports and using them,
// so a scan waits before listing the ports, after opening them, and before
// closing them again. Those waits are steps of a timer on the message thread,
// which stays free meanwhile; the port lists change only there, and only
// while the thread is not running. The search itself (send the requests,
// wait for the reply) runs on the thread "MidiDeviceScannerThread". The end
// of a scan reaches the listeners on the message thread, after every port
// the scan opened has been closed again.
class MidiDeviceScanner : public ListenerHolder<MidiDeviceScannerListener>,
                          public juce::Thread,
                          public juce::AsyncUpdater,
                          private juce::Timer
{
public:
    MidiDeviceScanner();
    // Stops a running scan wherever it is (no step of it runs afterwards),
    // joins its thread and closes its ports.
    ~MidiDeviceScanner() override;

    // Starts a scan for the family and member codes (member -1: any member)
    // and returns at once; the scan goes on from the message loop. While a
    // scan is running (in any of its steps) only the codes and the reply
    // time-out are taken over.
    // Message thread.
    void startScan(int familyId, int memberId);

    // True from startScan until the listeners have been told of the end.
    bool isScanning() const noexcept { return step != Step::idle; }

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

    // Where a running scan stands; each settling wait ends in timerCallback.
    enum class Step
    {
        idle,
        settleBeforeListing,   // then list and open every port
        settleBeforeSearching, // then start the thread
        searching,             // the thread runs; its end arrives in handleAsyncUpdate
        settleBeforeClosing,   // then close the ports and tell the listeners
    };

    void waitFor(Step next);
    void timerCallback() override;
    void openPortsAndSettle();
    void startSearching();
    void closePortsAndFinish();
    void finish();
    void forgetResult();

    bool openAllDevices();
    void closeAllDevices();
    void handleReply(int inputIndex, const uint8_t* bytes, int length);

    Step step = Step::idle;

    platform::midi::ClientRef client = 0;
    std::vector<std::unique_ptr<ScanInput>> inputs;
    platform::midi::PortRef outputPort = 0;
    std::vector<platform::midi::EndpointRef> outputs;
    juce::StringArray inputNames, outputNames;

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
