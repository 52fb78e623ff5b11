#pragma once

#include <juce_core/juce_core.h>

namespace x58316_midi
{
// Result codes of the exchanges with the instrument and of the operations
// built from them. Carried as plain ints.
struct MidiCommunicationResult
{
    enum Value : int
    {
        NoError = 0,
        Canceled = 1,
        ErrorFailedToOpenDialog = 2, // kept for its number and texts; nothing returns it
        ErrorTimeout = 3,
        ErrorTargetDevice = 4,
        ErrorReceiveNakOnReceive = 5,
        ErrorReceiveNakOnWrite = 6,
        ErrorReceiveWriteError = 7, // kept for its number and texts; nothing returns it
        ErrorMessageBroken = 8
    };
};

// The text keys of a result code's name and detail ("MidiCommunicationErrorTimeout",
// "MidiCommunicationErrorTimeoutDetail", ...). An unknown code has no keys
// and gives an empty string. Safe on any thread.
juce::String errorNameKeyFor(int code);
juce::String errorDetailKeyFor(int code);
} // namespace x58316_midi
