/*
 * Stands in for a MIDI instrument on a virtual MIDI system, for tests. Bytes arriving at its
 * destination are assembled in receive() into system-exclusive and short messages; handleSysEx()
 * and handleInstrumentMessage() log each one, answer from the stored memory and write received
 * dumps into it. Each request takes one set of faults through takeFaults(), and reply() shapes the
 * answer by them (silence, errors, duplicates, stray traffic, split packets, repeated
 * acknowledgements) before injecting it at the source. The memory, faults and request log are
 * shared with callers under one mutex, while the receive state belongs to the virtual system's
 * thread.
 */
#include "platform/midi/simulator/SimulatedInstrument.h"

#include <chrono>

namespace platform::midi
{
namespace
{
// A system-exclusive message that grows past this many bytes is dropped; its remaining data bytes
// arrive with no status byte and are ignored.
constexpr size_t longestMessageKept = 8192;

// Only called for status bytes other than 0xF0 and the real-time range, which receive() handles
// first.
size_t shortMessageLengthOf(uint8_t status)
{
    // Note-off, note-on, poly pressure and control change (below 0xC0), pitch bend (0xEn) and song
    // position (0xF2) carry two data bytes.
    if (status < 0xC0 || (status >= 0xE0 && status < 0xF0) || status == 0xF2)
        return 3;
    // Program change and channel pressure (0xC0 to 0xDF), 0xF1 and 0xF3 carry one; every other
    // system byte stands alone.
    if (status < 0xE0 || status == 0xF1 || status == 0xF3)
        return 2;
    return 1;
}

uint8_t low7(int value)
{
    return (uint8_t) (value & 0x7F);
}

uint8_t high7(int value)
{
    // With the default family 0x0144, high7 gives 0x01 and low7 gives 0x44.
    return (uint8_t) ((value >> 8) & 0x7F);
}

// The instrument's verdict on a dump it received: completed, load error or
// format error.
bool isAcknowledgement(const std::vector<uint8_t>& message)
{
    // Eight bytes is the shortest such reply: the seven-byte header from makeHeader plus 0xF7.
    if (message.size() < 8 || message[1] != 0x42)
        return false;
    const uint8_t function = message[6];
    return function == SimulatedInstrument::dataLoadCompletedFunction
           || function == SimulatedInstrument::dataLoadErrorFunction
           || function == SimulatedInstrument::dataFormatErrorFunction;
}
} // namespace

SimulatedInstrument::SimulatedInstrument(std::shared_ptr<VirtualMidiSystem> system_)
    : SimulatedInstrument(std::move(system_), Settings {})
{
}

SimulatedInstrument::SimulatedInstrument(std::shared_ptr<VirtualMidiSystem> system_, Settings settings_)
    : system(std::move(system_)), settings(std::move(settings_))
{
    // The destination's callback captures this, which is why the destructor must remove the
    // endpoints before the object goes.
    source = system->addSource(settings.deviceName, "MIDI OUT");
    // Its own log is the record of what it received.
    destination = system->addDestination(
        settings.deviceName, "MIDI IN", [this](const std::vector<uint8_t>& bytes) { receive(bytes); },
        VirtualMidiSystem::Recording::notKept);
}

SimulatedInstrument::~SimulatedInstrument()
{
    // The destination goes first, so no new request can arrive and try to reply through a source
    // that is already removed.
    system->removeEndpoint(destination);
    system->removeEndpoint(source);
}

void SimulatedInstrument::setFaults(const SimulatedInstrumentFaults& newFaults)
{
    std::lock_guard<std::mutex> lock(mutex);
    // The new faults apply from the next request handled, since each request reads them once
    // through takeFaults().
    faults = newFaults;
}

SimulatedInstrumentFaults SimulatedInstrument::getFaults() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return faults;
}

SimulatedInstrumentMemory SimulatedInstrument::getMemory() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return memory;
}

void SimulatedInstrument::setMemory(const SimulatedInstrumentMemory& newMemory)
{
    std::lock_guard<std::mutex> lock(mutex);
    memory = newMemory;
}

std::vector<SimulatedInstrument::LoggedRequest> SimulatedInstrument::getRequestLog() const
{
    std::lock_guard<std::mutex> lock(mutex);
    // Copies the deque into a vector, so the caller gets a snapshot that later requests do not
    // change.
    return { requestLog.begin(), requestLog.end() };
}

void SimulatedInstrument::clearRequestLog()
{
    std::lock_guard<std::mutex> lock(mutex);
    requestLog.clear();
}

bool SimulatedInstrument::waitForRequests(size_t count, int timeoutMilliseconds) const
{
    std::unique_lock<std::mutex> lock(mutex);
    // Returns true at once if the log already holds count entries, false on timeout; a count above
    // requestLogLimit, or any count with a limit of 0, can only time out.
    return logged.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds),
                           [&] { return requestLog.size() >= count; });
}

void SimulatedInstrument::playNote(int note, int velocity, int durationMilliseconds)
{
    const auto channel = (uint8_t) (settings.channel & 0x0F);
    system->inject(source, { (uint8_t) (0x90 | channel), low7(note), low7(velocity) });
    // Note-off with velocity 0x40; the third chunking field is the delay, as reply() fills it, so
    // it goes out durationMilliseconds after the note-on.
    system->inject(source, { (uint8_t) (0x80 | channel), low7(note), 0x40 }, { 0, 0, durationMilliseconds });
}

void SimulatedInstrument::sendBytes(const std::vector<uint8_t>& bytes, InjectionChunking chunking)
{
    system->inject(source, bytes, chunking);
}

// ---- the messages it sends -------------------------------------------------

std::vector<uint8_t> SimulatedInstrument::makeHeader(uint8_t function) const
{
    // With channel 5 and family 0x0144 the header is F0 42 35 00 01 44 followed by the function
    // byte; callers append the body and 0xF7.
    return { 0xF0, 0x42, (uint8_t) (0x30 | (settings.channel & 0x0F)), 0x00, high7(settings.familyId),
             low7(settings.familyId), function };
}

std::vector<uint8_t> SimulatedInstrument::makeIdentityReply(bool wrongIdentity) const
{
    // A wrong identity is the family plus one, so 0x0144 is answered with the bytes 45 01 instead
    // of 44 01.
    const int family = wrongIdentity ? settings.familyId + 1 : settings.familyId;
    return { 0xF0, 0x7E, (uint8_t) (settings.channel & 0x0F), 0x06, 0x02, 0x42, low7(family), high7(family),
             low7(settings.memberId), high7(settings.memberId), 0x01, 0x00, 0x02, 0x00, 0xF7 };
}

std::vector<uint8_t> SimulatedInstrument::makeSearchReply(uint8_t echoedIndex, bool wrongIdentity) const
{
    const int family = wrongIdentity ? settings.familyId + 1 : settings.familyId;
    // Unlike the identity reply, this carries the index from the request, so the sender can tell
    // which of its outputs reached the instrument.
    return { 0xF0, 0x42, 0x50, 0x01, (uint8_t) (settings.channel & 0x0F), low7(echoedIndex), low7(family),
             high7(family), low7(settings.memberId), high7(settings.memberId), 0x01, 0x00, 0x02, 0x00, 0xF7 };
}

std::vector<uint8_t> SimulatedInstrument::makeDump(uint8_t function, const std::vector<uint8_t>& prefix,
                                                   const uint8_t* data, int length, bool packed, bool broken) const
{
    auto message = makeHeader(function);
    message.insert(message.end(), prefix.begin(), prefix.end());
    if (packed)
    {
        // Program and global data go out in 7-bit packed form; user scales and octaves go out byte
        // for byte with the top bit cleared.
        const auto body = packSevenBit(data, length);
        message.insert(message.end(), body.begin(), body.end());
    }
    else
        for (int i = 0; i < length; ++i)
            message.push_back((uint8_t) (data[i] & 0x7F));
    if (broken)
        message.resize(message.size() / 2);
    message.push_back(0xF7);
    return message;
}

std::vector<uint8_t> SimulatedInstrument::makeUnsolicitedTraffic() const
{
    const auto channel = (uint8_t) (settings.channel & 0x0F);
    // Starts with an active-sensing byte, so the receiver meets a real-time byte ahead of the
    // messages.
    std::vector<uint8_t> traffic { 0xFE };
    // Another manufacturer, another family, a function nobody waits for,
    // a universal message that is no identity reply, a note and a control.
    const std::vector<std::vector<uint8_t>> messages {
        { 0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7 },
        { 0xF0, 0x42, (uint8_t) (0x30 | channel), 0x00, high7(settings.familyId + 1), low7(settings.familyId + 1), 0x41, 0x00, 0xF7 },
        { 0xF0, 0x42, (uint8_t) (0x30 | channel), 0x00, high7(settings.familyId), low7(settings.familyId), 0x41, 0x00, 0x00, 0x00, 0xF7 },
        { 0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7 },
        { (uint8_t) (0x90 | channel), 0x3C, 0x40 },
        { (uint8_t) (0x80 | channel), 0x3C, 0x40 },
        { (uint8_t) (0xB0 | channel), 0x07, 0x64 },
    };
    // Concatenated with no gaps; reply() puts all of it ahead of the real answer in one stream.
    for (const auto& message : messages)
        traffic.insert(traffic.end(), message.begin(), message.end());
    return traffic;
}

// ---- receiving --------------------------------------------------------------

void SimulatedInstrument::receive(const std::vector<uint8_t>& bytes)
{
    for (const uint8_t byte : bytes)
    {
        // Real-time bytes are skipped even inside a system-exclusive message, so they may appear
        // between its data bytes without breaking it.
        if (byte >= 0xF8)
            continue; // real-time bytes mean nothing to it

        if (byte == 0xF0)
        {
            // A new 0xF0 discards any message in progress, including a partly received short
            // message.
            incomingSysEx.assign(1, byte);
            receivingSysEx = true;
            incomingShortMessage.clear();
            continue;
        }

        if (receivingSysEx)
        {
            if (byte < 0x80)
            {
                if (incomingSysEx.size() < longestMessageKept)
                    incomingSysEx.push_back(byte);
                else
                    receivingSysEx = false;
                continue;
            }
            // Any status byte ends the system-exclusive message; only 0xF7 completes it.
            receivingSysEx = false;
            if (byte == 0xF7)
            {
                incomingSysEx.push_back(byte);
                handleSysEx(incomingSysEx);
                continue;
            }
            // Any other status byte breaks the message off and starts anew.
        }

        if (byte >= 0x80)
        {
            incomingShortMessage.assign(1, byte);
            // Each status byte starts a new short message, whose expected length is fixed here.
            shortMessageLength = shortMessageLengthOf(byte);
        }
        else if (!incomingShortMessage.empty())
            incomingShortMessage.push_back(byte);
        else
            continue; // a data byte without a status byte

        // Single-byte messages such as 0xF6 are logged at once, since their length is already
        // reached.
        if (incomingShortMessage.size() == shortMessageLength)
        {
            log(SimulatedRequest::shortMessage, 0, incomingShortMessage);
            incomingShortMessage.clear();
        }
    }
}

void SimulatedInstrument::handleSysEx(const std::vector<uint8_t>& m)
{
    const size_t n = m.size();
    // Device inquiry: F0 7E, channel, 06 01, F7, exactly six bytes.
    if (n == 6 && m[1] == 0x7E && m[3] == 0x06 && m[4] == 0x01)
    {
        log(SimulatedRequest::deviceInquiry, 0, m);
        // Answered when addressed to all channels (0x7F) or to the instrument's own channel;
        // otherwise only logged.
        if (m[2] == 0x7F || m[2] == (settings.channel & 0x0F))
        {
            const auto active = takeFaults();
            reply({ makeIdentityReply(active.wrongIdentity) }, active, false);
        }
        return;
    }

    // Search request, six bytes with the output index at m[4]; it is answered whatever the
    // instrument's channel.
    if (n == 6 && m[1] == 0x42 && m[2] == 0x50 && m[3] == 0x00)
    {
        log(SimulatedRequest::searchRequest, m[4], m);
        const auto active = takeFaults();
        reply({ makeSearchReply(m[4], active.wrongIdentity) }, active, false);
        return;
    }

    // Only messages with the instrument's own family reach handleInstrumentMessage, which can then
    // rely on at least eight bytes; other families are logged as unknown.
    if (n >= 8 && m[1] == 0x42 && (m[2] & 0xF0) == 0x30 && m[3] == 0x00 && m[4] == high7(settings.familyId)
        && m[5] == low7(settings.familyId))
    {
        handleInstrumentMessage(m);
        return;
    }

    log(SimulatedRequest::unknown, 0, m);
}

void SimulatedInstrument::handleInstrumentMessage(const std::vector<uint8_t>& m)
{
    const size_t n = m.size();
    // The low nibble of the third byte is the channel, as makeHeader writes it.
    if ((m[2] & 0x0F) != (settings.channel & 0x0F))
    {
        log(SimulatedRequest::otherChannel, 0, m);
        return;
    }

    const auto loadError = makeHeader(dataLoadErrorFunction);
    const auto formatError = makeHeader(dataFormatErrorFunction);
    const auto completed = makeHeader(dataLoadCompletedFunction);
    auto closed = [](std::vector<uint8_t> message) {
        message.push_back(0xF7);
        return message;
    };

    // The top bit is cleared, so a function byte of 0x9C is handled as 0x1C.
    const uint8_t function = m[6] & 0x7F;
    switch (function)
    {
        case currentProgramDumpRequestFunction:
        {
            log(SimulatedRequest::currentProgramDumpRequest, 0, m);
            const auto active = takeFaults();
            const auto program = getMemory().currentProgram;
            reply({ makeDump(currentProgramDumpFunction, {}, program.data(), SimulatedInstrumentMemory::programSize,
                             true, active.brokenDumps) },
                  active, true);
            return;
        }

        case programDumpRequestFunction:
        {
            // The number is read before the length check so the log carries it even for a
            // malformed request; m[7]=0x10 and m[8]=0x01 give 0x10 | 0x80 = 144.
            const int number = n >= 9 ? m[7] | (m[8] << 7) : 0;
            log(SimulatedRequest::programDumpRequest, number, m);
            const auto active = takeFaults();
            // Seven header bytes, two number bytes and 0xF7 make the ten bytes of a valid request.
            if (n != 10)
                return reply({ closed(formatError) }, active, true);
            if (number >= SimulatedInstrumentMemory::programCount)
                return reply({ closed(loadError) }, active, true);
            // With wrongNumbers the dump is labelled with the next number, wrapping from the last
            // program back to 0, while the data still comes from the program asked for.
            const int sent = active.wrongNumbers ? (number + 1) % SimulatedInstrumentMemory::programCount : number;
            const auto program = getMemory().programs[(size_t) number];
            reply({ makeDump(programDumpFunction, { low7(sent), (uint8_t) ((sent >> 7) & 0x7F) }, program.data(),
                             SimulatedInstrumentMemory::programSize, true, active.brokenDumps) },
                  active, true);
            return;
        }

        case programDumpFunction:
        case currentProgramDumpFunction:
        {
            const bool current = function == currentProgramDumpFunction;
            const int number = current ? 0 : (n >= 9 ? m[7] | (m[8] << 7) : 0);
            log(current ? SimulatedRequest::currentProgramDump : SimulatedRequest::programDump, number, m);
            const auto active = takeFaults();
            // Header (7), number (2, program dumps only), 512 packed bytes and 0xF7 give 522 or
            // 520 bytes.
            const size_t expectedLength = current ? 520 : 522;
            if (n != expectedLength)
                return reply({ closed(formatError) }, active, true);
            if (number >= SimulatedInstrumentMemory::programCount)
                return reply({ closed(loadError) }, active, true);
            // A refused dump is not stored and is answered only with a delayed load error.
            if (isRefused(active, function, number))
                return refuse(active);
            // Under nak or formatError the memory is left unchanged; reply() turns the completed
            // message below into the matching error.
            if (!active.nak && !active.formatError)
            {
                const size_t start = current ? 7 : 9;
                const auto image = unpackSevenBit(m.data() + start, 512);
                std::lock_guard<std::mutex> lock(mutex);
                auto& target = current ? memory.currentProgram : memory.programs[(size_t) number];
                std::copy(image.begin(), image.end(), target.begin());
            }
            reply({ closed(completed) }, active, true);
            return;
        }

        case userScaleDumpRequestFunction:
        case userOctaveDumpRequestFunction:
        {
            const bool scale = function == userScaleDumpRequestFunction;
            // Header (7), slot and 0xF7 make the nine bytes of a valid request; the slot is read
            // first so the log carries it.
            const int slot = n >= 8 ? m[7] : 0;
            log(scale ? SimulatedRequest::userScaleDumpRequest : SimulatedRequest::userOctaveDumpRequest, slot, m);
            const auto active = takeFaults();
            if (n != 9)
                return reply({ closed(formatError) }, active, true);
            if (slot >= SimulatedInstrumentMemory::userTuningCount)
                return reply({ closed(loadError) }, active, true);
            const int sent = active.wrongNumbers ? (slot + 1) % SimulatedInstrumentMemory::userTuningCount : slot;
            const auto stored = getMemory();
            const uint8_t* data = scale ? stored.userScales[(size_t) slot].data() : stored.userOctaves[(size_t) slot].data();
            const int length = scale ? SimulatedInstrumentMemory::userScaleSize : SimulatedInstrumentMemory::userOctaveSize;
            reply({ makeDump(scale ? userScaleDumpFunction : userOctaveDumpFunction, { low7(sent) }, data, length,
                             false, active.brokenDumps) },
                  active, true);
            return;
        }

        case userScaleDumpFunction:
        case userOctaveDumpFunction:
        {
            const bool scale = function == userScaleDumpFunction;
            // m holds at least eight bytes here, as handleSysEx requires, so m[7] can be read
            // before the length check.
            const int slot = m[7];
            log(scale ? SimulatedRequest::userScaleDump : SimulatedRequest::userOctaveDump, slot, m);
            const auto active = takeFaults();
            const size_t length = scale ? SimulatedInstrumentMemory::userScaleSize : SimulatedInstrumentMemory::userOctaveSize;
            if (n != 9 + length)
                return reply({ closed(formatError) }, active, true);
            // Slot 0x7F addresses the current user scale or octave instead of a stored slot.
            if (slot >= SimulatedInstrumentMemory::userTuningCount && slot != 0x7F)
                return reply({ closed(loadError) }, active, true);
            if (isRefused(active, function, slot))
                return refuse(active);
            if (!active.nak && !active.formatError)
            {
                std::lock_guard<std::mutex> lock(mutex);
                uint8_t* target = scale ? (slot == 0x7F ? memory.currentUserScale.data() : memory.userScales[(size_t) slot].data())
                                        : (slot == 0x7F ? memory.currentUserOctave.data() : memory.userOctaves[(size_t) slot].data());
                // The data starts after the header and slot byte and is stored unpacked, as
                // makeDump sends it.
                std::copy(m.begin() + 8, m.begin() + 8 + (std::ptrdiff_t) length, target);
            }
            reply({ closed(completed) }, active, true);
            return;
        }

        case globalDumpRequestFunction:
        {
            log(SimulatedRequest::globalDumpRequest, 0, m);
            const auto active = takeFaults();
            const auto global = getMemory().global;
            reply({ makeDump(globalDumpFunction, {}, global.data(), SimulatedInstrumentMemory::globalSize, true,
                             active.brokenDumps) },
                  active, true);
            return;
        }

        default:
            log(SimulatedRequest::unknown, 0, m);
            return;
    }
}

void SimulatedInstrument::log(SimulatedRequest kind, int number, const std::vector<uint8_t>& bytes)
{
    // With a limit of 0 nothing is logged and no waiter is woken.
    if (settings.requestLogLimit == 0)
        return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // When the log is full the oldest entry goes, so the log holds the latest requests, oldest
        // first.
        if (requestLog.size() >= settings.requestLogLimit)
            requestLog.pop_front();
        requestLog.push_back({ kind, number, bytes });
    }
    // Waiters are notified after the lock is released, so they can take it at once.
    logged.notify_all();
}

SimulatedInstrumentFaults SimulatedInstrument::takeFaults()
{
    std::lock_guard<std::mutex> lock(mutex);
    // With no faulty replies left, every reply is normal; a negative count is never decremented,
    // so its faults apply to every request.
    if (faults.faultyReplies == 0)
        return {};
    const auto active = faults;
    if (faults.faultyReplies > 0)
        --faults.faultyReplies;
    return active;
}

bool SimulatedInstrument::isRefused(const SimulatedInstrumentFaults& active, uint8_t function, int number)
{
    // A refusedDumpFunction of 0 turns refusal off.
    return active.refusedDumpFunction != 0 && active.refusedDumpFunction == function
           && active.refusedDumpNumber == number;
}

void SimulatedInstrument::refuse(const SimulatedInstrumentFaults& active)
{
    auto late = active;
    // The refusal delay is added to the ordinary reply delay rather than replacing it.
    late.replyDelayMilliseconds += active.refusalDelayMilliseconds;
    auto refusal = makeHeader(dataLoadErrorFunction);
    refusal.push_back(0xF7);
    reply({ refusal }, late, true);
}

void SimulatedInstrument::reply(std::vector<std::vector<uint8_t>> messages, const SimulatedInstrumentFaults& active,
                                bool isData)
{
    // Silence drops the whole answer, unsolicited traffic and repeated acknowledgements included.
    if (active.silent)
        return;
    // For data requests, nak and formatError replace every message with a single error; nak wins
    // when both are set.
    if (isData && active.nak)
        messages = { makeHeader(dataLoadErrorFunction) };
    else if (isData && active.formatError)
        messages = { makeHeader(dataFormatErrorFunction) };
    if (isData && (active.nak || active.formatError))
        messages[0].push_back(0xF7);

    std::vector<uint8_t> stream;
    if (active.unsolicitedTraffic)
        stream = makeUnsolicitedTraffic();
    for (const auto& message : messages)
        for (int copy = 0; copy < (active.duplicateReplies ? 2 : 1); ++copy)
            stream.insert(stream.end(), message.begin(), message.end());

    InjectionChunking chunking { active.splitChunkSize, active.splitGapMilliseconds, active.replyDelayMilliseconds };
    // For example, a 10-byte stream with chunks of 4 becomes b0 b1 F8 b2 b3, b4 b5 FE b6 b7, b8 F8
    // b9; real-time bytes alternate between clock and active sensing.
    if (active.splitChunkSize > 0 && active.realTimeInsideSplits)
    {
        // A real-time byte in the middle of every packet.
        std::vector<uint8_t> withRealTime;
        const size_t size = (size_t) active.splitChunkSize;
        bool clock = true;
        for (size_t start = 0; start < stream.size(); start += size)
        {
            const size_t end = std::min(stream.size(), start + size);
            const size_t middle = start + (end - start) / 2;
            withRealTime.insert(withRealTime.end(), stream.begin() + (std::ptrdiff_t) start, stream.begin() + (std::ptrdiff_t) middle);
            withRealTime.push_back(clock ? 0xF8 : 0xFE);
            withRealTime.insert(withRealTime.end(), stream.begin() + (std::ptrdiff_t) middle, stream.begin() + (std::ptrdiff_t) end);
            clock = !clock;
        }
        stream = std::move(withRealTime);
        // One larger, so each packet injected holds exactly one original chunk and its real-time
        // byte, as in the example above.
        chunking.chunkSize = active.splitChunkSize + 1;
    }
    system->inject(source, stream, chunking);

    // The repeat goes out unsplit and once, after the reply delay plus the repeat interval, and
    // only for the messages actually sent, so under nak it repeats the error.
    if (active.acknowledgementRepeatMilliseconds > 0)
        for (const auto& message : messages)
            if (isAcknowledgement(message))
                system->inject(source, message,
                               { 0, 0, active.replyDelayMilliseconds + active.acknowledgementRepeatMilliseconds });
}
} // namespace platform::midi
