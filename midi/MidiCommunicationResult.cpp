/*
 * Maps a result code to the text keys of its name and detail by indexing two parallel tables, and
 * looks up their localised texts in the resource table.
 */
#include "midi/MidiCommunicationResult.h"

#include "ui/CDWXResource.h"
#include "ui/TextKeyTable.h"

namespace x58316_midi
{
namespace
{
// Built once, on first use; the initialisation of a function's static is
// thread-safe, and worker threads call these.
const juce::StringArray& nameKeys()
{
    // Position in this list is the result code: code 3 (ErrorTimeout) picks the fourth entry, so
    // entries must follow the enum's order.
    static const juce::StringArray keys {
        "MidiCommunicationNoError",
        "MidiCommunicationCanceled",
        "MidiCommunicationErrorFailedToOpenDialog",
        "MidiCommunicationErrorTimeout",
        "MidiCommunicationErrorTargetDevice",
        "MidiCommunicationErrorReceiveNakOnReceive",
        "MidiCommunicationErrorReceiveNakOnWrite",
        "MidiCommunicationErrorReceiveWriteError",
        "MidiCommunicationErrorMessageBroken",
    };
    return keys;
}

const juce::StringArray& detailKeys()
{
    // Parallel to nameKeys, entry by entry; a code's detail sits at the same index as its name.
    static const juce::StringArray keys {
        "MidiCommunicationNoErrorDetail",
        "MidiCommunicationCanceled", // the cancel code shows its name twice
        "MidiCommunicationErrorFailedToOpenDialogDetail",
        "MidiCommunicationErrorTimeoutDetail",
        "MidiCommunicationErrorTargetDeviceDetail",
        "MidiCommunicationErrorReceiveNakOnReceiveDetail",
        "MidiCommunicationErrorReceiveNakOnWriteDetail",
        "MidiCommunicationErrorReceiveWriteErrorDetail",
        "MidiCommunicationErrorMessageBrokenDetail",
    };
    return keys;
}
} // namespace

juce::String errorNameKeyFor(int code)
{
    return ui::textKeyForCode(nameKeys(), code);
}

juce::String errorDetailKeyFor(int code)
{
    return ui::textKeyForCode(detailKeys(), code);
}

juce::String getErrorNameKey(int code)
{
    // Goes through errorNameKeyFor, so a code outside the table yields the text of the
    // unknown-error key.
    return CDWXResource::getString(errorNameKeyFor(code));
}

juce::String getErrorDetailKey(int code)
{
    return CDWXResource::getString(errorDetailKeyFor(code));
}
} // namespace x58316_midi
