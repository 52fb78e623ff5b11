#include "midi/MidiCommunicationResult.h"

namespace x58316_midi
{
namespace
{
struct ResultKeys
{
    const char* name;
    const char* detail;
};

// Indexed by result code. Constant data, so worker threads may read it at
// any time without an initialisation of their own.
constexpr ResultKeys resultKeys[] = {
    { "MidiCommunicationNoError", "MidiCommunicationNoErrorDetail" },
    { "MidiCommunicationCanceled", "MidiCommunicationCanceled" },
    { "MidiCommunicationErrorFailedToOpenDialog", "MidiCommunicationErrorFailedToOpenDialogDetail" },
    { "MidiCommunicationErrorTimeout", "MidiCommunicationErrorTimeoutDetail" },
    { "MidiCommunicationErrorTargetDevice", "MidiCommunicationErrorTargetDeviceDetail" },
    { "MidiCommunicationErrorReceiveNakOnReceive", "MidiCommunicationErrorReceiveNakOnReceiveDetail" },
    { "MidiCommunicationErrorReceiveNakOnWrite", "MidiCommunicationErrorReceiveNakOnWriteDetail" },
    { "MidiCommunicationErrorReceiveWriteError", "MidiCommunicationErrorReceiveWriteErrorDetail" },
    { "MidiCommunicationErrorMessageBroken", "MidiCommunicationErrorMessageBrokenDetail" },
};

constexpr int resultCount = (int) (sizeof(resultKeys) / sizeof(resultKeys[0]));

const ResultKeys* keysOf(int code)
{
    if (code < 0 || code >= resultCount)
        return nullptr;
    return &resultKeys[code];
}
} // namespace

juce::String errorNameKeyFor(int code)
{
    const auto* keys = keysOf(code);
    return keys != nullptr ? juce::String(keys->name) : juce::String();
}

juce::String errorDetailKeyFor(int code)
{
    const auto* keys = keysOf(code);
    return keys != nullptr ? juce::String(keys->detail) : juce::String();
}
} // namespace x58316_midi
