#pragma once

#include <juce_events/juce_events.h>

#include "midi/MidiDeviceManagerListener.h"

namespace x58316_application
{
// Finishes start-up once: after the first instrument scan has ended (or at
// once in manual port mode), it receives the whole library from the
// instrument when "AutoReceive" is set, unless a library or program file was
// opened from the command line. Creating it creates the device manager, the
// first service of the application. Message thread only.
class ApplicationStartupProcess : public midi::MidiDeviceManagerListener, public juce::AsyncUpdater
{
public:
    ApplicationStartupProcess();
    ~ApplicationStartupProcess() override;

    void deviceScanFinished() override;
    void handleAsyncUpdate() override;

    bool fileOpened = false; // a library or program file from a command line was opened
    bool done = false;       // the completion has run

    JUCE_DECLARE_NON_COPYABLE(ApplicationStartupProcess)
};
} // namespace x58316_application
