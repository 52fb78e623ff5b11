#pragma once

namespace platform::midi
{
// The faults a simulated instrument can show, all off at first. They apply
// to the replies of the next faultyReplies requests that get an answer (-1:
// to all of them); later requests are answered correctly.
struct SimulatedInstrumentFaults
{
    bool silent = false;            // answers nothing at all
    int replyDelayMilliseconds = 0; // slow, or with a long delay late, replies
    bool duplicateReplies = false;  // every reply message comes twice
    // Every acknowledgement or refusal of a dump comes once more this many
    // milliseconds after the first (0: once only).
    int acknowledgementRepeatMilliseconds = 0;
    // The dump with this function code (0x4C program, 0x44 user scale, 0x45
    // user octave; 0: none) and number or slot is refused: not stored, and
    // answered with a data load error refusalDelayMilliseconds later than
    // other replies.
    int refusedDumpFunction = 0;
    int refusedDumpNumber = 0;
    int refusalDelayMilliseconds = 0;
    bool wrongNumbers = false;      // dumps carry the next program number or slot
    bool nak = false;               // data load error instead of a dump or an acknowledgement
    bool formatError = false;       // data format error instead of a dump or an acknowledgement
    bool brokenDumps = false;       // dumps cut to half their length (still ending with 0xF7)
    bool wrongIdentity = false;     // identity and search replies name another family
    bool unsolicitedTraffic = false; // foreign messages and notes before every reply
    int splitChunkSize = 0;         // replies arrive in packets of this many bytes (0: whole)
    int splitGapMilliseconds = 0;   // between those packets
    bool realTimeInsideSplits = false; // a clock or active-sensing byte after every chunk
    int faultyReplies = -1;
};
} // namespace platform::midi
