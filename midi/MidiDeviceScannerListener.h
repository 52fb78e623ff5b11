#pragma once

namespace midi
{
// Hears that an instrument scan has ended, on the message thread.
class MidiDeviceScannerListener
{
public:
    virtual ~MidiDeviceScannerListener() = default;
    virtual void scanFinished() = 0;
};
} // namespace midi
