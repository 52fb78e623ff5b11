/*
 * Builds every outgoing system-exclusive message as a juce::MemoryBlock. A shared helper makes a
 * zero-filled block of the exact length, with the seven-byte instrument header, the function code
 * and the closing 0xF7. Each builder then writes its payload after the header: program images are
 * 7-bit packed through encode7Bit, while tuning notes go out one byte each with bit 7 cleared.
 * Lengths come from InstrumentProtocol.h, and static_asserts tie the data classes' sizes to the
 * protocol's.
 */
#include "midi/InstrumentMessages.h"

#include "midi/InstrumentProtocol.h"
#include "midi/SevenBitPacking.h"

namespace x58316_midi
{
namespace
{
// A zero-filled message of `length` bytes with the instrument header written
// and 0xF7 in its last byte.
juce::MemoryBlock makeInstrumentMessage(int length, int familyId, int channel, uint8_t function)
{
    // The block is zero-filled, so any payload byte a builder leaves unwritten goes out as 0.
    juce::MemoryBlock message((size_t) length, true);
    auto* bytes = static_cast<uint8_t*>(message.getData());
    bytes[0] = systemExclusiveStart;
    bytes[1] = manufacturerId;
    // 0x30 plus the channel: channel 5 gives 0x35. Only the low four bits of the channel are kept.
    bytes[2] = (uint8_t) (0x30 | (channel & 0x0F));
    bytes[3] = 0x00;
    // The family code goes most significant first, each half masked to 7 bits: 0x0110 gives 0x01
    // then 0x10. The analysis reads it back unchanged only when both halves are below 0x80.
    bytes[4] = (uint8_t) ((familyId >> 8) & 0x7F);
    bytes[5] = (uint8_t) (familyId & 0x7F);
    bytes[functionOffset] = function;
    // The length must be at least headerLength + 1 so that the function byte and this closing byte
    // both lie inside the block.
    bytes[length - 1] = systemExclusiveEnd;
    return message;
}

uint8_t* bytesOf(juce::MemoryBlock& message)
{
    return static_cast<uint8_t*>(message.getData());
}

// The program number goes in two 7-bit bytes, low first: 99 gives 0x63 0x00, and 200 gives 0x48
// 0x01.
void putProgramNumber(uint8_t* bytes, int number)
{
    bytes[headerLength] = (uint8_t) (number & 0x7F);
    bytes[headerLength + 1] = (uint8_t) ((number >> 7) & 0x7F);
}

// Writes the slot byte right after the header, then `count` note bytes with bit 7 cleared. For a
// scale that makes 7 + 1 + 384 + 1 = 393 bytes, which is tuneScaleDumpLength.
juce::MemoryBlock makeTuningDump(int length, int familyId, int channel, uint8_t function, int slot,
                                 const uint8_t* noteBytes, int count)
{
    auto message = makeInstrumentMessage(length, familyId, channel, function);
    auto* bytes = bytesOf(message);
    bytes[headerLength] = (uint8_t) (slot & 0x7F);
    for (int i = 0; i < count; ++i)
        bytes[headerLength + 1 + i] = (uint8_t) (noteBytes[i] & 0x7F);
    return message;
}
} // namespace

juce::MemoryBlock makeDeviceInquiryMessage()
{
    // 0x7F addresses every device, so this request carries neither channel nor family.
    static const uint8_t identityRequest[deviceInquiryLength] = { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
    return juce::MemoryBlock(identityRequest, sizeof(identityRequest));
}

juce::MemoryBlock makeProgramDumpRequestMessage(int familyId, int channel, int number)
{
    auto message = makeInstrumentMessage(programDumpRequestLength, familyId, channel, FunctionCode::ProgramDumpRequest);
    putProgramNumber(bytesOf(message), number);
    return message;
}

juce::MemoryBlock makeProgramDumpMessage(int familyId, int channel, int number, const x58316_data::ProgramData& program)
{
    static_assert(x58316_data::ProgramData::imageSize == programImageBytes);
    auto message = makeInstrumentMessage(programDumpLength, familyId, channel, FunctionCode::ProgramDump);
    auto* bytes = bytesOf(message);
    putProgramNumber(bytes, number);
    // The packed image starts after the header and the two program-number bytes: 7 + 2 + 512 + 1 =
    // 522 bytes, which is programDumpLength.
    encode7Bit(bytes + headerLength + 2, program.image, programImageBytes);
    return message;
}

juce::MemoryBlock makeCurrentProgramDumpMessage(int familyId, int channel, const x58316_data::ProgramData& program)
{
    auto message = makeInstrumentMessage(currentProgramDumpLength, familyId, channel, FunctionCode::CurrentProgramDump);
    // With no program number, the packed image starts right after the header: 7 + 512 + 1 = 520
    // bytes.
    encode7Bit(bytesOf(message) + headerLength, program.image, programImageBytes);
    return message;
}

juce::MemoryBlock makeTuneScaleDumpRequestMessage(int familyId, int channel, int slot)
{
    auto message = makeInstrumentMessage(tuningDumpRequestLength, familyId, channel, FunctionCode::TuneScaleDumpRequest);
    // The slot is masked to 7 bits, giving 7 + 1 + 1 = 9 bytes in all.
    bytesOf(message)[headerLength] = (uint8_t) (slot & 0x7F);
    return message;
}

juce::MemoryBlock makeTuneOctDumpRequestMessage(int familyId, int channel, int slot)
{
    auto message = makeInstrumentMessage(tuningDumpRequestLength, familyId, channel, FunctionCode::TuneOctDumpRequest);
    bytesOf(message)[headerLength] = (uint8_t) (slot & 0x7F);
    return message;
}

juce::MemoryBlock makeTuneScaleDumpMessage(int familyId, int channel, int slot,
                                           const x58316_data::TuneScaleData& scale)
{
    static_assert(x58316_data::TuneScaleData::notesSize == tuneScaleNoteBytes);
    return makeTuningDump(tuneScaleDumpLength, familyId, channel, FunctionCode::TuneScaleDump, slot,
                          scale.getNoteBytes(), tuneScaleNoteBytes);
}

juce::MemoryBlock makeTuneOctDumpMessage(int familyId, int channel, int slot, const x58316_data::TuneOctData& octave)
{
    static_assert(x58316_data::TuneOctData::notesSize == tuneOctNoteBytes);
    // An octave takes 7 + 1 + 36 + 1 = 45 bytes, which is tuneOctDumpLength.
    return makeTuningDump(tuneOctDumpLength, familyId, channel, FunctionCode::TuneOctDump, slot,
                          octave.getNoteBytes(), tuneOctNoteBytes);
}
} // namespace x58316_midi
