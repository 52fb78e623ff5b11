#pragma once

namespace x58316_midi
{
// What a received system-exclusive message is, as the reply analysis sees it.
// The values travel as plain ints (AnalyzedInformation::kind, the kinds a
// wait expects); 2 and 14 are not used.
struct AnalyzedKind
{
    enum Value : int
    {
        Broken = 0, // a dump of this instrument shorter than its minimum length
        Nothing = 1, // anything else, and the result of a time-out
        DeviceInquiryReply = 3,
        CurrentProgramDumpRequest = 4,
        CurrentProgramDump = 5,
        ProgramDumpRequest = 6,
        ProgramDump = 7,
        GlobalDumpRequest = 8,
        GlobalDump = 9,
        TuneScaleDumpRequest = 10,
        TuneScaleDump = 11,
        TuneOctDumpRequest = 12,
        TuneOctDump = 13,
        DataFormatError = 15,
        DataLoadCompleted = 16,
        DataLoadError = 17
    };
};
} // namespace x58316_midi
