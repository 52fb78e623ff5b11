/*
 * Reads the simulated-instrument environment variable at start-up, turns its comma-separated words
 * into a set of faults through a table of word handlers, and installs a virtual MIDI system
 * carrying a simulated instrument as the MIDI layer's backend. The one attached instrument lives
 * in a holder that the framework deletes at shut-down and that is reached through a static
 * pointer. The holder also keeps the backend it replaced, so that detaching can reinstall it.
 * Attaching a second time reports success without building another instrument.
 */
#include "platform/midi/simulator/SimulatedInstrumentAttachment.h"

#include <juce_events/juce_events.h>

#include <algorithm>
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
    // Builds the instrument on the given system with a zero request-log limit, then applies the
    // parsed faults to it before anyone can send it a request.
    AttachedInstrument(std::shared_ptr<VirtualMidiSystem> system, std::shared_ptr<MidiBackend> replaced,
                       const SimulatedInstrumentFaults& faults)
        : replacedBackend(std::move(replaced)), instrument(std::move(system), withoutRequestLog())
    {
        instrument.setFaults(faults);
    }

    // Clears the static pointer whether deletion comes from detach or from shut-down, so
    // getAttachedSimulatedInstrument then returns nullptr and a later attach builds a new
    // instrument.
    ~AttachedInstrument() override
    {
        if (current == this)
            current = nullptr;
    }

    // The attached holder, or nullptr: set by attachSimulatedInstrumentFromEnvironment, cleared by
    // the destructor.
    static inline AttachedInstrument* current = nullptr;

    // The application runs all day against it and nothing reads its log.
    static SimulatedInstrument::Settings withoutRequestLog()
    {
        SimulatedInstrument::Settings settings;
        settings.requestLogLimit = 0;
        return settings;
    }

    // What installBackend returned when the virtual system went in; detachSimulatedInstrument
    // reinstalls it.
    std::shared_ptr<MidiBackend> replacedBackend;
    SimulatedInstrument instrument;
};
} // namespace

namespace
{
// Each word sets its own fields on the faults being built, so words combine: "slow,duplicates"
// sets both. Words that write the same field overwrite in the order they appear, so "slow,late"
// leaves a delay of 6000 and "late,slow" leaves 1000.
struct FaultWord
{
    const char* word;
    void (*turnOn)(SimulatedInstrumentFaults&);
};

// "1" asks for the instrument without faults.
const FaultWord faultWords[] = {
    { "1", [](SimulatedInstrumentFaults&) {} },
    { "silent", [](SimulatedInstrumentFaults& f) { f.silent = true; } },
    { "slow", [](SimulatedInstrumentFaults& f) { f.replyDelayMilliseconds = 1000; } },
    { "late", [](SimulatedInstrumentFaults& f) { f.replyDelayMilliseconds = 6000; } },
    { "duplicates", [](SimulatedInstrumentFaults& f) { f.duplicateReplies = true; } },
    { "repeated-acks", [](SimulatedInstrumentFaults& f) { f.acknowledgementRepeatMilliseconds = 100; } },
    // The last dump of Write All (user octave 6) refused after the repeat of
    // the confirmation before it has arrived.
    { "repeated-acks-refuse-last",
      [](SimulatedInstrumentFaults& f) {
          f.acknowledgementRepeatMilliseconds = 100;
          f.refusedDumpFunction = SimulatedInstrument::userOctaveDumpFunction;
          // userTuningCount - 1 is 5, the sixth and last slot, which the comment above calls user
          // octave 6.
          f.refusedDumpNumber = SimulatedInstrumentMemory::userTuningCount - 1;
          f.refusalDelayMilliseconds = 200;
      } },
    { "wrong-numbers", [](SimulatedInstrumentFaults& f) { f.wrongNumbers = true; } },
    { "nak", [](SimulatedInstrumentFaults& f) { f.nak = true; } },
    { "format-error", [](SimulatedInstrumentFaults& f) { f.formatError = true; } },
    { "broken-dumps", [](SimulatedInstrumentFaults& f) { f.brokenDumps = true; } },
    { "wrong-identity", [](SimulatedInstrumentFaults& f) { f.wrongIdentity = true; } },
    { "unsolicited", [](SimulatedInstrumentFaults& f) { f.unsolicitedTraffic = true; } },
    { "split",
      [](SimulatedInstrumentFaults& f) {
          f.splitChunkSize = 12;
          f.splitGapMilliseconds = 1;
          f.realTimeInsideSplits = true;
      } },
};
} // namespace

// Lists the words in table order, "1" first; the start-up message uses this list to name the
// accepted words.
juce::StringArray simulatedInstrumentWords()
{
    juce::StringArray words;
    for (const auto& fault : faultWords)
        words.add(fault.word);
    return words;
}

SimulatedInstrumentFaults parseSimulatedInstrumentFaults(const juce::String& value, juce::StringArray* unknownWords)
{
    SimulatedInstrumentFaults faults;
    // Splits on commas only, with no quote characters, so " Slow, LATE " becomes "slow" and "late"
    // after the trim and lower-casing below.
    for (auto word : juce::StringArray::fromTokens(value, ",", ""))
    {
        word = word.trim().toLowerCase();
        // Empty pieces, as in "slow,,late" or after a trailing comma, are skipped and neither
        // applied nor reported as unknown.
        if (word.isEmpty())
            continue;
        const auto* known = std::find_if(std::begin(faultWords), std::end(faultWords),
                                         [&](const FaultWord& fault) { return word == fault.word; });
        if (known != std::end(faultWords))
            known->turnOn(faults);
        else if (unknownWords != nullptr)
            unknownWords->add(word);
    }
    return faults;
}

bool attachSimulatedInstrumentFromEnvironment()
{
    const char* value = std::getenv(simulatedInstrumentVariable);
    // An unset or empty variable, or "0" with any surrounding blanks, means no instrument. Any
    // other value attaches one, even a value made only of unknown words.
    if (value == nullptr || *value == '\0' || juce::String(value).trim() == "0")
        return false;
    // Already attached: the value is not parsed again, so faults in a changed variable are not
    // applied to the running instrument.
    if (AttachedInstrument::current != nullptr)
        return true;

    juce::StringArray unknownWords;
    const auto faults = parseSimulatedInstrumentFaults(value, &unknownWords);
    if (!unknownWords.isEmpty())
    {
        // A mistyped fault must not go unnoticed: the instrument would answer
        // without it and the run would seem to show the fault handled.
        std::fprintf(stderr, "%s: not understood: %s. The words are: %s.\n", simulatedInstrumentVariable,
                     unknownWords.joinIntoString(", ").toRawUTF8(),
                     simulatedInstrumentWords().joinIntoString(", ").toRawUTF8());
        std::fflush(stderr);
    }

    auto system = std::make_shared<VirtualMidiSystem>();
    // installBackend hands back the backend it replaced; the holder keeps it for detaching.
    auto replaced = installBackend(system);
    AttachedInstrument::current = new AttachedInstrument(system, std::move(replaced), faults);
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
    // The shared pointer is copied out first because deleting the holder destroys its member; the
    // destructor also clears the static pointer before the old backend goes back in.
    auto replaced = attached->replacedBackend;
    delete attached;
    installBackend(replaced);
}
} // namespace platform::midi
