#include "platform/midi/simulator/SimulatedInstrumentAttachment.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

#include "platform/midi/MidiSystem.h"

namespace platform::midi
{
namespace
{
// Keeps the instrument until the framework deletes it at shut-down. Created
// before the MIDI device manager, it is deleted after it.
class AttachedInstrument : public juce::DeletedAtShutdown
{
public:
    AttachedInstrument(std::shared_ptr<VirtualMidiSystem> system, std::shared_ptr<MidiBackend> replaced,
                       const SimulatedInstrumentFaults& faults)
        : replacedBackend(std::move(replaced)), instrument(std::move(system))
    {
        instrument.setFaults(faults);
    }

    ~AttachedInstrument() override
    {
        if (current == this)
            current = nullptr;
    }

    static inline AttachedInstrument* current = nullptr;
    std::shared_ptr<MidiBackend> replacedBackend;
    SimulatedInstrument instrument;
};
} // namespace

SimulatedInstrumentFaults parseSimulatedInstrumentFaults(const juce::String& value)
{
    SimulatedInstrumentFaults faults;
    for (auto word : juce::StringArray::fromTokens(value, ",", ""))
    {
        word = word.trim().toLowerCase();
        if (word == "silent")
            faults.silent = true;
        else if (word == "slow")
            faults.replyDelayMilliseconds = 1000;
        else if (word == "late")
            faults.replyDelayMilliseconds = 6000;
        else if (word == "duplicates")
            faults.duplicateReplies = true;
        else if (word == "repeated-acks")
            faults.acknowledgementRepeatMilliseconds = 100;
        else if (word == "wrong-numbers")
            faults.wrongNumbers = true;
        else if (word == "nak")
            faults.nak = true;
        else if (word == "format-error")
            faults.formatError = true;
        else if (word == "broken-dumps")
            faults.brokenDumps = true;
        else if (word == "wrong-identity")
            faults.wrongIdentity = true;
        else if (word == "unsolicited")
            faults.unsolicitedTraffic = true;
        else if (word == "split")
        {
            faults.splitChunkSize = 12;
            faults.splitGapMilliseconds = 1;
            faults.realTimeInsideSplits = true;
        }
    }
    return faults;
}

bool attachSimulatedInstrumentFromEnvironment()
{
    const char* value = std::getenv(simulatedInstrumentVariable);
    if (value == nullptr || *value == '\0' || juce::String(value).trim() == "0")
        return false;
    if (AttachedInstrument::current != nullptr)
        return true;

    auto system = std::make_shared<VirtualMidiSystem>();
    auto replaced = installBackend(system);
    AttachedInstrument::current = new AttachedInstrument(system, std::move(replaced),
                                                         parseSimulatedInstrumentFaults(value));
    std::printf("Simulated instrument attached (%s=%s)\n", simulatedInstrumentVariable, value);
    std::fflush(stdout);
    return true;
}

SimulatedInstrument* getAttachedSimulatedInstrument()
{
    return AttachedInstrument::current != nullptr ? &AttachedInstrument::current->instrument : nullptr;
}

void detachSimulatedInstrument()
{
    auto* attached = AttachedInstrument::current;
    if (attached == nullptr)
        return;
    auto replaced = attached->replacedBackend;
    delete attached;
    installBackend(replaced);
}
} // namespace platform::midi
