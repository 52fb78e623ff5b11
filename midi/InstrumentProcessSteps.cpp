/*
 * Holds the steps that the instrument operations share on the worker thread. startOperation runs
 * the device inquiry and hands back the channel that every later task must be built with.
 * transferElements drives the per-element exchanges with retries and progress, and settleWrite
 * waits out a late refusal after a write. failOperation and cancelOperation put the result's texts
 * on the process.
 */
#include "midi/InstrumentProcessSteps.h"

#include "midi/AnalyzedKind.h"
#include "midi/DeviceInquiry.h"
#include "midi/MidiCommunicationResult.h"
#include "midi/MidiDeviceManager.h"
#include "midi/ProtocolTimeout.h"
#include "ui/CDWXResource.h"

namespace x58316_midi
{
CDWXMidi* getInstrumentPort()
{
    // The device manager is created before any operation and deleted last.
    if (!midi::MidiDeviceManager::hasInstance())
        return nullptr;
    return &midi::MidiDeviceManager::getInstance()->port;
}

int startOperation(midi::MidiCommunicationProcess& process, const juce::String& statusKey, int& channel)
{
    process.setProgress(0.0f);
    process.setStatus(CDWXResource::getString(statusKey));
    process.setDetail({});

    DeviceInquiry inquiry(getInstrumentPort(), 0);
    const int result = inquiry.inquire();
    if (result != MidiCommunicationResult::NoError)
        return failOperation(process, result);
    // `channel` is set only on success; after a failure it keeps the caller's value.
    channel = inquiry.channel;
    return MidiCommunicationResult::NoError;
}

int failOperation(midi::MidiCommunicationProcess& process, int result)
{
    process.setStatus(getErrorNameKey(result));
    process.setDetail(getErrorDetailKey(result));
    return result;
}

int transferElements(midi::MidiCommunicationProcess& process, int count, int retries,
                     const std::function<int(int)>& transfer)
{
    // `budget` counts the retries left for the current element and refills after each success, so
    // the retries apply per element and not per operation.
    int budget = retries;
    for (int k = 0; k < count;)
    {
        if (process.isCancelRequested())
            break;

        // k advances only on success, so a failed attempt repeats the same element at once.
        const int result = transfer(k);
        if (result != MidiCommunicationResult::NoError)
        {
            // With retries 2, an element gets attempts 1, 2 and 3; the third failure is reported
            // through failOperation.
            if (budget == 0)
                return failOperation(process, result);
            --budget;
            continue;
        }

        // Progress uses k before the increment, so with count 4 it goes 0, 0.25, 0.5, 0.75.
        process.setProgress((float) k / (float) count);
        budget = retries;
        ++k;
    }
    // This is also returned when a cancel request ended the loop, so callers must check
    // isCancelRequested themselves.
    return MidiCommunicationResult::NoError;
}

int cancelOperation(midi::MidiCommunicationProcess& process)
{
    process.setStatus(getErrorNameKey(MidiCommunicationResult::Canceled));
    return MidiCommunicationResult::Canceled;
}

int settleWrite(midi::MidiCommunicationProcess& process, MidiCommunicationTask& lastTask)
{
    if (process.isCancelRequested())
        return MidiCommunicationResult::NoError;
    // Everything else that arrives meanwhile (repeated confirmations above
    // all) is dropped.
    const auto reply = lastTask.waitForReply({ AnalyzedKind::DataLoadError },
                                             (juce::uint32) midi::protocolTimeout(writeSettleMilliseconds));
    // Only a DataLoadError counts; silence for the whole wait means the write stands.
    if (reply.kind == AnalyzedKind::DataLoadError)
        return failOperation(process, MidiCommunicationResult::ErrorReceiveNakOnWrite);
    return MidiCommunicationResult::NoError;
}
} // namespace x58316_midi
