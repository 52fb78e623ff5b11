#pragma once

namespace midi
{
// Hears that the device manager's instrument scan has ended, on the message
// thread.
class MidiDeviceManagerListener
{
public:
    virtual void deviceScanFinished() {}
    virtual ~MidiDeviceManagerListener() = default;
};
} // namespace midi
