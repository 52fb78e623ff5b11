#pragma once

#include <cstdint>

namespace x58316_midi
{
// The fixed numbers of the instrument's system-exclusive protocol, shared by
// the message builders and the reply analysis.
//
// Every instrument message begins F0 42 3c 00 fh fl function, where c is the
// MIDI channel and fh fl the family code, most significant first.

constexpr uint8_t systemExclusiveStart = 0xF0;
constexpr uint8_t systemExclusiveEnd = 0xF7;
constexpr uint8_t manufacturerId = 0x42;
constexpr uint8_t universalNonRealTime = 0x7E;

constexpr int headerLength = 7;
constexpr int functionOffset = 6;

// Function codes (byte 6).
struct FunctionCode
{
    enum Value : uint8_t
    {
        GlobalDumpRequest = 0x0E,
        CurrentProgramDumpRequest = 0x10,
        TuneScaleDumpRequest = 0x14,
        TuneOctDumpRequest = 0x15,
        ProgramDumpRequest = 0x1C,
        DataLoadCompleted = 0x23,
        DataLoadError = 0x24,
        DataFormatError = 0x26,
        CurrentProgramDump = 0x40,
        TuneScaleDump = 0x44,
        TuneOctDump = 0x45,
        ProgramDump = 0x4C,
        GlobalDump = 0x51
    };
};

// Data sizes as the instrument's memory holds them.
constexpr int programImageBytes = 448;
constexpr int programPackedBytes = 512;
constexpr int tuneScaleNoteBytes = 384;
constexpr int tuneOctNoteBytes = 36;
constexpr int globalDataBytes = 96;

// The slot number of a user scale or user octave dump that carries the
// tuning being edited rather than a stored one.
constexpr int currentTuningSlot = 0x7F;

// Total lengths of the messages the application sends, 0xF0 to 0xF7.
constexpr int deviceInquiryLength = 6;
constexpr int programDumpRequestLength = 10;
constexpr int programDumpLength = 522;
constexpr int currentProgramDumpLength = 520;
constexpr int tuningDumpRequestLength = 9;
constexpr int tuneScaleDumpLength = 393;
constexpr int tuneOctDumpLength = 45;

// The shortest received dumps that count as whole. Program dumps need their
// closing byte; tuning dumps only their data.
constexpr int programDumpMinimumLength = 522;
constexpr int currentProgramDumpMinimumLength = 520;
constexpr int globalDumpMinimumLength = 118;
constexpr int tuneScaleDumpMinimumLength = 392;
constexpr int tuneOctDumpMinimumLength = 44;

// The universal Identity Reply is exactly this long.
constexpr int deviceInquiryReplyLength = 15;
} // namespace x58316_midi
