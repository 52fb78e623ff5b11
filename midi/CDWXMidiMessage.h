#pragma once

#include <cstdint>
#include <vector>

// One complete MIDI message as the port wrapper hands it to its listeners.
// It owns a copy of its bytes; listeners copy the message to keep it.
class CDWXMidiMessage
{
public:
    CDWXMidiMessage() = default;
    CDWXMidiMessage(const uint8_t* data, uint32_t length);
    CDWXMidiMessage(const CDWXMidiMessage&) = default;
    CDWXMidiMessage(CDWXMidiMessage&&) noexcept = default;
    CDWXMidiMessage& operator=(const CDWXMidiMessage&) = default;
    CDWXMidiMessage& operator=(CDWXMidiMessage&&) noexcept = default;
    virtual ~CDWXMidiMessage() = default;

    const uint8_t* getBytes() const noexcept { return bytes.data(); }
    uint32_t getLength() const noexcept { return (uint32_t) bytes.size(); }
    const std::vector<uint8_t>& toVector() const noexcept { return bytes; }

    // The byte at the index; 0 beyond the end.
    uint8_t operator[](uint32_t index) const noexcept { return index < bytes.size() ? bytes[index] : 0; }

private:
    std::vector<uint8_t> bytes;
};
