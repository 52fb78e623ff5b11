/*
 * Runs the instrument scan as a chain of timer steps on the message thread, with one search on the
 * scanner's own thread in the middle. startScan arms the first settle wait. Each timerCallback
 * then does the next step: open every port, start the thread, and after the thread ends, close the
 * ports and notify the listeners. run sends one search request per output and waits on
 * replyReceived. Replies arrive through each ScanInput's parser into handleReply, which records
 * the first match under resultLock and wakes run. The result stays readable until the next scan
 * clears it.
 */
#include "midi/MidiDeviceScanner.h"

#include <algorithm>

#include "midi/CDWXMidi.h"
#include "midi/MidiInputParser.h"
#include "midi/ProtocolTimeout.h"
#include "platform/midi/MidiSystem.h"

namespace layer = platform::midi;

namespace midi
{
namespace
{
constexpr int settleDelayMs = 100;
constexpr int replyTimeoutMs = 1500;
constexpr int searchReplyLength = 15;

// A 14-bit code of the search reply, low byte first.
int readCode(uint8_t low, uint8_t high)
{
    // Seven bits from each byte: low 0x05 and high 0x01 give (0x100 & 0x7FFF) | 0x05 = 0x105, that
    // is 261.
    return ((high << 8) & 0x7FFF) | (low & 0x7F);
}
} // namespace

// One input opened for the scan, with its own reassembly.
class MidiDeviceScanner::ScanInput : public MidiInputParser::Sink
{
public:
    ScanInput(MidiDeviceScanner& owner, int index) : owner(owner), index(index), parser(*this) {}

    void shortMessage(const uint8_t*, int) override {}
    void sysExProgress(int, const uint8_t*) override {}
    void sysExMessage(const uint8_t* bytes, int length, int, const uint8_t*) override
    {
        owner.handleReply(index, bytes, length);
    }

    MidiDeviceScanner& owner;
    const int index;
    MidiInputParser parser;
    layer::PortRef port = 0;
    layer::EndpointRef source = 0;
};

MidiDeviceScanner::MidiDeviceScanner() : juce::Thread("MidiDeviceScannerThread") {}

MidiDeviceScanner::~MidiDeviceScanner()
{
    // The timer and any pending update are stopped first, so no further step runs while the
    // scanner is torn down.
    stopTimer();
    cancelPendingUpdate();
    signalThreadShouldExit();
    // Wakes run from its reply wait, so the join does not sit out the whole time-out.
    replyReceived.signal();
    waitForThreadToExit(-1);
    // After the join, because run sends on outputPort and the outputs.
    closeAllDevices();
    if (client != 0)
        layer::disposeClient(client);
}

std::vector<uint8_t> MidiDeviceScanner::makeSearchRequest(int outputIndex)
{
    // The index is cut to seven bits, so output 130 is sent as 2; handleReply compares the echo
    // under the same mask.
    return { 0xF0, 0x42, 0x50, 0x00, (uint8_t) (outputIndex & 0x7F), 0xF7 };
}

void MidiDeviceScanner::startScan(int familyId, int memberId)
{
    {
        // Under the lock because run and handleReply read these from other threads.
        std::lock_guard<std::mutex> lock(resultLock);
        timeoutMs = replyTimeoutMs;
        scanFamilyId = familyId;
        scanMemberId = memberId;
    }
    // A scan already in progress keeps going with the new codes and time-out instead of
    // restarting.
    if (step != Step::idle)
        return;
    waitFor(Step::settleBeforeListing);
}

void MidiDeviceScanner::waitFor(Step next)
{
    step = next;
    // Every step waits the same settle delay, passed through protocolTimeout.
    startTimer(protocolTimeout(settleDelayMs));
}

void MidiDeviceScanner::timerCallback()
{
    // Every wait is one interval long.
    stopTimer();
    switch (step)
    {
        case Step::settleBeforeListing: openPortsAndSettle(); break;
        case Step::settleBeforeSearching: startSearching(); break;
        case Step::settleBeforeClosing: closePortsAndFinish(); break;
        case Step::idle:
        // No timer is armed in these steps, so nothing is done.
        case Step::searching: break;
    }
}

void MidiDeviceScanner::openPortsAndSettle()
{
    if (!openAllDevices())
    {
        // Nothing to search on: the scan ends at once with nothing found.
        forgetResult();
        finish();
        return;
    }
    waitFor(Step::settleBeforeSearching);
}

void MidiDeviceScanner::startSearching()
{
    // Set before the thread starts, so the update that run posts is accepted by handleAsyncUpdate.
    step = Step::searching;
    if (startThread())
        return;
    // Without its thread the scan finds nothing, and closes what it opened.
    forgetResult();
    // The opened ports still get their settle wait before they are closed.
    waitFor(Step::settleBeforeClosing);
}

void MidiDeviceScanner::handleAsyncUpdate()
{
    // An update arriving in any other step is ignored.
    if (step != Step::searching)
        return;
    // The thread has nothing left to do but end.
    waitForThreadToExit(-1);
    waitFor(Step::settleBeforeClosing);
}

void MidiDeviceScanner::closePortsAndFinish()
{
    closeAllDevices();
    finish();
}

void MidiDeviceScanner::finish()
{
    // Idle before the listeners hear of it: one of them may start the next scan.
    step = Step::idle;
    notifyListeners([](MidiDeviceScannerListener& listener) { listener.scanFinished(); });
}

void MidiDeviceScanner::forgetResult()
{
    std::lock_guard<std::mutex> lock(resultLock);
    found = false;
    foundInputIndex = foundOutputIndex = -1;
}

bool MidiDeviceScanner::openAllDevices()
{
    // The name lists are rebuilt on every scan, even when the scan then finds nothing to open.
    inputNames.clear();
    outputNames.clear();
    const int sourceCount = layer::getNumberOfSources();
    const int destinationCount = layer::getNumberOfDestinations();
    for (int i = 0; i < sourceCount; ++i)
        inputNames.add(CDWXMidi::getSourceName(i));
    for (int j = 0; j < destinationCount; ++j)
        outputNames.add(CDWXMidi::getDestinationName(j));
    if (sourceCount == 0 || destinationCount == 0)
        return false;

    // The client is created once and reused by later scans; after a failure it is reset to 0, so
    // the next scan tries again.
    if (client == 0 && layer::createClient("MidiDeviceScanner", nullptr, client) != layer::noError)
    {
        client = 0;
        return false;
    }

    for (int i = 0; i < sourceCount; ++i)
    {
        // Each ScanInput lives on the heap, so the pointer the read callback captures stays valid
        // while the vector grows.
        auto input = std::make_unique<ScanInput>(*this, i);
        auto* target = input.get();
        auto read = [target](const layer::PacketList& packets, void*) {
            for (const auto& packet : packets.packets)
                target->parser.parse(packet.bytes.data(), (int) packet.bytes.size());
        };
        // The ScanInput keeps the layer index i even when other inputs are skipped, so a found
        // input index is always a layer index.
        if (layer::createInputPort(client, "MidiDeviceScannerIn", read, input->port) != layer::noError)
            continue; // an input that cannot be opened is skipped
        input->source = layer::getSource(i);
        if (input->source == 0 || layer::connectSource(input->port, input->source, nullptr) != layer::noError)
        {
            layer::disposePort(input->port);
            continue;
        }
        inputs.push_back(std::move(input));
    }

    // Without an output port no destination is listed, and the empty outputs end the scan below.
    if (layer::createOutputPort(client, "MidiDeviceScannerOut", outputPort) != layer::noError)
        outputPort = 0;
    else
        for (int j = 0; j < destinationCount; ++j)
            if (auto destination = layer::getDestination(j); destination != 0)
            {
                // Locked because the inputs connected above may already deliver replies, and
                // handleReply reads outputIndexes.
                std::lock_guard<std::mutex> lock(resultLock);
                outputs.push_back(destination);
                outputIndexes.push_back(j);
            }

    if (inputs.empty() || outputs.empty())
    {
        closeAllDevices();
        return false;
    }
    return true;
}

void MidiDeviceScanner::closeAllDevices()
{
    // Each source is disconnected before its port is disposed and its ScanInput deleted, so no
    // read callback reaches a freed parser.
    for (auto it = inputs.rbegin(); it != inputs.rend(); ++it)
    {
        layer::disconnectSource((*it)->port, (*it)->source);
        layer::disposePort((*it)->port);
    }
    // No callback reaches the inputs any more.
    inputs.clear();

    if (outputPort != 0)
        layer::disposePort(outputPort);
    outputPort = 0;

    std::lock_guard<std::mutex> lock(resultLock);
    outputs.clear();
    outputIndexes.clear();
}

void MidiDeviceScanner::run()
{
    std::vector<std::pair<layer::EndpointRef, int>> targets;
    int timeout = 0;
    // Cleared before any request goes out, so only replies to this scan can set the result.
    forgetResult();
    {
        // A copy is taken under the lock, so sending does not hold the lock that handleReply
        // needs.
        std::lock_guard<std::mutex> lock(resultLock);
        timeout = timeoutMs;
        for (size_t k = 0; k < outputs.size(); ++k)
            targets.emplace_back(outputs[k], outputIndexes[k]);
    }
    // Reset before the first request, so a reply arriving at once is not lost.
    replyReceived.reset();

    for (const auto& [destination, index] : targets)
    {
        layer::PacketList packets;
        packets.packets.push_back({ 0, makeSearchRequest(index) });
        layer::send(outputPort, destination, packets);
    }

    // Returns on the first matching reply or at the time-out; the update is posted either way.
    replyReceived.wait(protocolTimeout(timeout));
    if (!threadShouldExit())
        triggerAsyncUpdate();
}

void MidiDeviceScanner::handleReply(int inputIndex, const uint8_t* bytes, int length)
{
    // Only a 15-byte reply with this header is considered; anything else on any input is ignored.
    if (length != searchReplyLength || bytes[0] != 0xF0 || bytes[1] != 0x42 || bytes[2] != 0x50 || bytes[3] != 0x01)
        return;

    {
        std::lock_guard<std::mutex> lock(resultLock);
        if (found)
            return; // the first matching reply stands
        if (readCode(bytes[6], bytes[7]) != scanFamilyId)
            return;
        if (scanMemberId != -1 && readCode(bytes[8], bytes[9]) != scanMemberId)
            return;

        // The echoed index names one of the outputs this scan sent on.
        const int echoed = bytes[5] & 0x7F;
        // The first listed output with the same low seven bits wins. An echo of 2 matches output
        // 2, or output 130 when that is listed first.
        auto match = std::find_if(outputIndexes.begin(), outputIndexes.end(),
                                  [echoed](int index) { return (index & 0x7F) == echoed; });
        if (match == outputIndexes.end())
            return;

        found = true;
        foundInputIndex = inputIndex;
        foundOutputIndex = *match;
    }
    // Signalled outside the lock, after the result is complete.
    replyReceived.signal();
}

bool MidiDeviceScanner::hasFound() const
{
    std::lock_guard<std::mutex> lock(resultLock);
    return found;
}

int MidiDeviceScanner::getFoundInputIndex() const
{
    std::lock_guard<std::mutex> lock(resultLock);
    return foundInputIndex;
}

int MidiDeviceScanner::getFoundOutputIndex() const
{
    std::lock_guard<std::mutex> lock(resultLock);
    return foundOutputIndex;
}
} // namespace midi
