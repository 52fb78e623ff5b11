/*
 * Runs the universal identity exchange: it sends the Identity Request, waits for an identity reply
 * and checks the reply's maker and family. On a match it takes the instrument's MIDI channel from
 * the reply into `channel` for the operation's later tasks.
 */
#include "midi/DeviceInquiry.h"

#include "midi/AnalyzedKind.h"
#include "midi/InstrumentMessages.h"
#include "midi/InstrumentProtocol.h"
#include "midi/MidiCommunicationResult.h"
#include "midi/ProtocolTimeout.h"

namespace x58316_midi
{
DeviceInquiry::DeviceInquiry(CDWXMidi* port, int channelToUse) : MidiCommunicationTask(port, channelToUse)
{
}

DeviceInquiry::~DeviceInquiry() = default;

int DeviceInquiry::inquire()
{
    const auto reply = exchange(makeDeviceInquiryMessage(), { AnalyzedKind::DeviceInquiryReply },
                                midi::protocolTimeout(3000));
    // No reply within the wait, another kind of reply, or a reply of any other length all count as
    // a timeout.
    if (reply.kind != AnalyzedKind::DeviceInquiryReply || reply.data.getSize() != (size_t) deviceInquiryReplyLength)
        return MidiCommunicationResult::ErrorTimeout;

    // F0 7E channel 06 02 maker familyLow familyHigh ...: the family is least
    // significant first here.
    const auto* bytes = static_cast<const uint8_t*>(reply.data.getData());
    // For example, bytes 6 and 7 of 0x10 and 0x01 give the family 0x0110.
    const int replyFamily = bytes[6] | (bytes[7] << 8);
    if (bytes[5] != manufacturerId || replyFamily != getFamilyId())
        return MidiCommunicationResult::ErrorTargetDevice;

    // Only the low four bits of byte 2 are kept, so 0x03 gives channel 3, and later messages then
    // carry the channel byte 0x33.
    channel = bytes[2] & 0x0F;
    return MidiCommunicationResult::NoError;
}
} // namespace x58316_midi
