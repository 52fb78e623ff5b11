#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/midi/simulator/SimulatedInstrumentFaults.h"
#include "platform/midi/simulator/SimulatedInstrumentMemory.h"
#include "platform/midi/virtual/VirtualMidiSystem.h"

namespace platform::midi
{
// What the simulated instrument received, in its request log.
enum class SimulatedRequest
{
    deviceInquiry,
    searchRequest,
    currentProgramDumpRequest,
    programDumpRequest,
    programDump,
    currentProgramDump,
    userScaleDumpRequest,
    userScaleDump,
    userOctaveDumpRequest,
    userOctaveDump,
    globalDumpRequest,
    otherChannel,  // a message of this instrument on another channel: ignored
    unknown,       // any other system-exclusive message: ignored
    shortMessage,  // a message other than system exclusive: ignored
};

// The instrument on a virtual MIDI system: it listens on a destination
// ("<device> - MIDI IN") and answers on a source ("<device> - MIDI OUT"),
// appended to the system's destinations and sources. It answers the device
// inquiry, the search request and every request and dump of programs, user
// scales, user octaves, the current program and the global data, from its
// memory and on its own MIDI channel; it ignores the instrument's messages
// on other channels, logs what it receives (the latest requests, as many as
// its settings say), plays notes, and shows the faults it is given.
//
// Thread-safe. Requests are handled on the virtual system's thread; replies
// go out through the source like any injected bytes.
class SimulatedInstrument
{
public:
    struct Settings
    {
        int channel = 5; // 0-15
        int familyId = 0x0144;
        int memberId = 0x0001;
        juce::String deviceName = "solvarine (simulated)";
        // The most requests the log keeps; beyond it the oldest go. Several
        // whole library transfers for a test; 0 when nothing reads the log.
        size_t requestLogLimit = 1024;
    };

    struct LoggedRequest
    {
        SimulatedRequest kind;
        int number = 0; // program number, slot or echoed output index; else 0
        std::vector<uint8_t> bytes;
    };

    // The function codes of the instrument's messages.
    enum Function : uint8_t
    {
        currentProgramDumpRequestFunction = 0x10,
        programDumpRequestFunction = 0x1C,
        globalDumpRequestFunction = 0x0E,
        userScaleDumpRequestFunction = 0x14,
        userOctaveDumpRequestFunction = 0x15,
        currentProgramDumpFunction = 0x40,
        programDumpFunction = 0x4C,
        globalDumpFunction = 0x51,
        userScaleDumpFunction = 0x44,
        userOctaveDumpFunction = 0x45,
        dataLoadCompletedFunction = 0x23,
        dataLoadErrorFunction = 0x24,
        dataFormatErrorFunction = 0x26,
    };

    SimulatedInstrument(std::shared_ptr<VirtualMidiSystem> system, Settings settings);
    explicit SimulatedInstrument(std::shared_ptr<VirtualMidiSystem> system);
    // Removes its source and destination; no request is handled afterwards.
    ~SimulatedInstrument();

    SimulatedInstrument(const SimulatedInstrument&) = delete;
    SimulatedInstrument& operator=(const SimulatedInstrument&) = delete;

    EndpointRef getSource() const noexcept { return source; }
    EndpointRef getDestination() const noexcept { return destination; }
    const Settings& getSettings() const noexcept { return settings; }

    void setFaults(const SimulatedInstrumentFaults& faults);
    SimulatedInstrumentFaults getFaults() const;

    SimulatedInstrumentMemory getMemory() const;
    void setMemory(const SimulatedInstrumentMemory& memory);

    // The latest requests received, oldest first.
    std::vector<LoggedRequest> getRequestLog() const;
    void clearRequestLog();
    // True once the log holds at least count entries (never beyond the limit).
    bool waitForRequests(size_t count, int timeoutMilliseconds = 5000) const;

    // Plays a note on the instrument's channel: note-on now, note-off after
    // the duration.
    void playNote(int note, int velocity, int durationMilliseconds);
    // Sends any bytes from the instrument, as unsolicited traffic.
    void sendBytes(const std::vector<uint8_t>& bytes, InjectionChunking chunking = {});

    // The messages the instrument sends, as it builds them.
    std::vector<uint8_t> makeHeader(uint8_t function) const;
    std::vector<uint8_t> makeIdentityReply(bool wrongIdentity) const;
    std::vector<uint8_t> makeSearchReply(uint8_t echoedIndex, bool wrongIdentity) const;

private:
    void receive(const std::vector<uint8_t>& bytes);
    void handleSysEx(const std::vector<uint8_t>& message);
    void handleInstrumentMessage(const std::vector<uint8_t>& message);
    void log(SimulatedRequest kind, int number, const std::vector<uint8_t>& bytes);

    // Whether the faults refuse the dump with this function code and number.
    static bool isRefused(const SimulatedInstrumentFaults& active, uint8_t function, int number);
    // Answers a refused dump with a data load error, late as the faults say.
    void refuse(const SimulatedInstrumentFaults& active);
    // The faults that apply to the reply to this request (none once the
    // faulty replies are used up).
    SimulatedInstrumentFaults takeFaults();
    // Sends the replies to one request, as the faults say. isData: the
    // request asks for or carries data (nak and format error apply).
    void reply(std::vector<std::vector<uint8_t>> messages, const SimulatedInstrumentFaults& active, bool isData);
    std::vector<uint8_t> makeDump(uint8_t function, const std::vector<uint8_t>& prefix, const uint8_t* data,
                                  int length, bool packed, bool broken) const;
    std::vector<uint8_t> makeUnsolicitedTraffic() const;

    std::shared_ptr<VirtualMidiSystem> system;
    const Settings settings;
    EndpointRef source = 0;
    EndpointRef destination = 0;

    mutable std::mutex mutex;
    mutable std::condition_variable logged;
    SimulatedInstrumentMemory memory;
    SimulatedInstrumentFaults faults;
    std::deque<LoggedRequest> requestLog;
    // What is being received; touched only on the virtual system's thread.
    std::vector<uint8_t> incomingSysEx;
    bool receivingSysEx = false;
    std::vector<uint8_t> incomingShortMessage;
    size_t shortMessageLength = 0;
};
} // namespace platform::midi
