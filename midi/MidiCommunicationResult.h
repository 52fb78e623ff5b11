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
// "MidiCommunicationErrorTimeoutDetail", ...); "CommonUnknownError" for a
// code outside the table. Safe on any thread.
juce::String errorNameKeyFor(int code);
juce::String errorDetailKeyFor(int code);

// The localised texts of those keys, for the progress dialog's status and
// detail lines. Safe on worker threads once the text table exists (the
// start-up sequence creates it).
juce::String getErrorNameKey(int code);
juce::String getErrorDetailKey(int code);
} // namespace x58316_midi
