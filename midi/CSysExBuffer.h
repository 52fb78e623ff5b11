#pragma once

#include <cstdint>
#include <vector>

// A system-exclusive message being collected from the input, starting with
// 0xF0. Touched only by the thread that parses the input.
class CSysExBuffer
{
public:
    virtual ~CSysExBuffer() = default;

    void clear()
    {
        bytes.clear();
        collecting = false;
    }

    bool collecting = false; // begun and not yet ended
    std::vector<uint8_t> bytes;
};
