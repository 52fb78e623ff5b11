/*
 * Copies the given bytes into the message; null data or zero length leaves it empty.
 */
#include "midi/CDWXMidiMessage.h"

CDWXMidiMessage::CDWXMidiMessage(const uint8_t* data, uint32_t length)
{
    if (data != nullptr && length > 0)
        bytes.assign(data, data + length);
}
