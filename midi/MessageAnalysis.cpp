/*
 * Turns one complete received system-exclusive message into an AnalyzedInformation: a kind, a
 * number and any payload. analyzeMessage routes by byte 1 to the instrument check or the universal
 * check. An instrument message must have the channel-byte form 0x3n and the expected family, and
 * then its function code picks the kind and how the payload is read. Program and global data are
 * unpacked with decode7Bit, tuning notes are copied with bit 7 cleared, and the identity reply is
 * kept whole. Every length test comes before the bytes it guards are read.
 */
#include "midi/MessageAnalysis.h"

#include "midi/InstrumentProtocol.h"
#include "midi/SevenBitPacking.h"

namespace x58316_midi
{
namespace
{
// The seven header bytes plus the closing byte; no message shorter than this reaches the
// function-code switch.
constexpr size_t instrumentMessageMinimumLength = 8;
// A program dump request carries pL pH before its closing byte, a tuning dump
// request its slot.
constexpr size_t programDumpRequestMinimumLength = 10;
constexpr size_t tuningDumpRequestMinimumLength = 9;
// Slots 0-5 are the stored tunings. A request naming a higher slot, 0x7F among them, is classed as
// Nothing.
constexpr int highestTuningSlot = 5;

AnalyzedInformation kindOnly(int kind)
{
    return { kind, 0, {} };
}

// dataLength is the unpacked size. The minimum-length tests leave room for the packed form: 448
// image bytes come from 512 packed ones (7 + 512 + 1 = 520), and 96 global bytes from 110 (7 + 110
// + 1 = 118).
AnalyzedInformation unpacked(int kind, int number, const uint8_t* packed, int dataLength)
{
    juce::MemoryBlock data((size_t) dataLength, true);
    decode7Bit(static_cast<uint8_t*>(data.getData()), packed, dataLength);
    return { kind, number, std::move(data) };
}

AnalyzedInformation tuningNotes(int kind, const uint8_t* bytes, int noteByteCount)
{
    juce::MemoryBlock data((size_t) noteByteCount, true);
    auto* notes = static_cast<uint8_t*>(data.getData());
    for (int i = 0; i < noteByteCount; ++i)
        notes[i] = (uint8_t) (bytes[headerLength + 1 + i] & 0x7F);
    // The slot byte becomes the number without a range test here, so a dump of the edited tuning
    // carries 0x7F.
    return { kind, bytes[headerLength], std::move(data) };
}

int programNumberAt(const uint8_t* bytes)
{
    // Low 7 bits come first: 0x63 0x00 gives 99, and 0x48 0x01 gives 200.
    return (bytes[headerLength + 1] << 7) | bytes[headerLength];
}

AnalyzedInformation analyzeInstrumentMessage(const uint8_t* bytes, size_t length, int familyId)
{
    if (length < instrumentMessageMinimumLength)
        return nothingInformation;
    // Only the high nibble is tested, so a message on any channel is accepted.
    if ((bytes[2] & 0xF0) != 0x30)
        return nothingInformation;
    // The family is read most significant first, matching the header that the builders write.
    if (((bytes[4] << 8) | bytes[5]) != familyId)
        return nothingInformation;

    // Bit 7 of the function byte is cleared before matching.
    switch (bytes[functionOffset] & 0x7F)
    {
        case FunctionCode::CurrentProgramDumpRequest:
            return kindOnly(AnalyzedKind::CurrentProgramDumpRequest);

        case FunctionCode::CurrentProgramDump:
            // A dump too short for all its data becomes Broken, not Nothing.
            if (length < (size_t) currentProgramDumpMinimumLength)
                return kindOnly(AnalyzedKind::Broken);
            return unpacked(AnalyzedKind::CurrentProgramDump, 0, bytes + headerLength, programImageBytes);

        case FunctionCode::ProgramDumpRequest:
            // A short request, unlike a short dump, is classed as Nothing.
            if (length < programDumpRequestMinimumLength)
                return nothingInformation;
            // A request carries no payload, only the requested program number.
            return { AnalyzedKind::ProgramDumpRequest, programNumberAt(bytes), {} };

        case FunctionCode::ProgramDump:
            if (length < (size_t) programDumpMinimumLength)
                return kindOnly(AnalyzedKind::Broken);
            return unpacked(AnalyzedKind::ProgramDump, programNumberAt(bytes), bytes + headerLength + 2,
                            programImageBytes);

        case FunctionCode::GlobalDumpRequest:
            return kindOnly(AnalyzedKind::GlobalDumpRequest);

        case FunctionCode::GlobalDump:
            if (length < (size_t) globalDumpMinimumLength)
                return kindOnly(AnalyzedKind::Broken);
            return unpacked(AnalyzedKind::GlobalDump, 0, bytes + headerLength, globalDataBytes);

        case FunctionCode::TuneScaleDumpRequest:
            // The slot byte is read only after the length test has shown that it exists.
            if (length < tuningDumpRequestMinimumLength || bytes[headerLength] > highestTuningSlot)
                return nothingInformation;
            return kindOnly(AnalyzedKind::TuneScaleDumpRequest);

        case FunctionCode::TuneScaleDump:
            if (length < (size_t) tuneScaleDumpMinimumLength)
                return kindOnly(AnalyzedKind::Broken);
            return tuningNotes(AnalyzedKind::TuneScaleDump, bytes, tuneScaleNoteBytes);

        case FunctionCode::TuneOctDumpRequest:
            if (length < tuningDumpRequestMinimumLength || bytes[headerLength] > highestTuningSlot)
                return nothingInformation;
            return kindOnly(AnalyzedKind::TuneOctDumpRequest);

        case FunctionCode::TuneOctDump:
            if (length < (size_t) tuneOctDumpMinimumLength)
                return kindOnly(AnalyzedKind::Broken);
            return tuningNotes(AnalyzedKind::TuneOctDump, bytes, tuneOctNoteBytes);

        case FunctionCode::DataFormatError:
            return kindOnly(AnalyzedKind::DataFormatError);

        case FunctionCode::DataLoadCompleted:
            return kindOnly(AnalyzedKind::DataLoadCompleted);

        case FunctionCode::DataLoadError:
            return kindOnly(AnalyzedKind::DataLoadError);

        default:
            return nothingInformation;
    }
}

AnalyzedInformation analyzeUniversalMessage(const uint8_t* bytes, size_t length)
{
    // Only the Identity Reply is recognized here: sub-IDs 06 02 and exactly 15 bytes. The whole
    // message is kept so that the inquiry can read the maker, family and channel.
    if (length != (size_t) deviceInquiryReplyLength || bytes[3] != 0x06 || bytes[4] != 0x02)
        return nothingInformation;
    return { AnalyzedKind::DeviceInquiryReply, 0, juce::MemoryBlock(bytes, length) };
}
} // namespace

AnalyzedInformation analyzeMessage(const uint8_t* bytes, size_t length, int familyId)
{
    // Byte 1 is read next, so at least two bytes are needed; a null pointer is classed as Nothing.
    if (bytes == nullptr || length < 2)
        return nothingInformation;
    // Routing is by the manufacturer byte; other universal or foreign messages fall through to
    // Nothing.
    if (bytes[1] == manufacturerId)
        return analyzeInstrumentMessage(bytes, length, familyId);
    if (bytes[1] == universalNonRealTime)
        return analyzeUniversalMessage(bytes, length);
    return nothingInformation;
}
} // namespace x58316_midi
