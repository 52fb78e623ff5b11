#pragma once

#include <juce_events/juce_events.h>

#include "application/ListenerHolder.h"
#include "application/Singleton.h"
#include "midi/CDWXMidi.h"
#include "midi/MidiDeviceManagerListener.h"
#include "midi/MidiDeviceScanner.h"
#include "midi/MidiDeviceScannerListener.h"

namespace midi
{
// Owns the instrument connection for the whole run: the port wrapper and the
// instrument scanner, which instrument to look for, and which ports to open,
// either the saved ones by name (manual mode) or those the last scan found
// (automatic mode). Created first and deleted last at shut-down.
//
// Everything here runs on the message thread, except that worker threads
// read familyId and use the port.
class MidiDeviceManager : public Singleton<MidiDeviceManager>,
                          public ListenerHolder<MidiDeviceManagerListener>,
                          public MidiDeviceScannerListener,
                          public juce::DeletedAtShutdown
{
public:
    // Creates the MIDI client "MidiDevice".
    MidiDeviceManager();
    // Closes the ports and disposes of the client; the scanner stops.
    ~MidiDeviceManager() override;

    // Opens the input and output: in manual mode the ones named inPortName
    // and outPortName exactly; in automatic mode the ones the last scan found,
    // or, before any scan has ended, starts a scan and returns false. Once
    // open, the ports stay open until closePorts.
    bool openPorts();

    // Drops every listener of the port, then closes both ports.
    void closePorts();

    bool arePortsOpen() const noexcept { return portsOpen; }

    // The scan has ended: scanDone is set and the listeners are told.
    void scanFinished() override;

    MidiDeviceScanner scanner;
    CDWXMidi port;

    int familyId = -1;         // the instrument family looked for; set at start-up
    int memberId = -1;         // -1 = any member
    bool autoScan = true;      // automatic port mode
    bool scanDone = false;     // a scan has ended since the last one began
    juce::String inPortName;   // manual mode: "device - endpoint" of the input
    juce::String outPortName;  // manual mode: "device - endpoint" of the output

    // Held by a foreground operation from opening the ports to its end.
    juce::CriticalSection lock;

private:
    bool portsOpen = false;
};
} // namespace midi
