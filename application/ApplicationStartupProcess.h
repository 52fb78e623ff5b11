#pragma once

#include <juce_events/juce_events.h>

#include "midi/MidiDeviceManagerListener.h"
#include "ui/ModalDialogState.h"

namespace x58316_application
{
// Finishes start-up once: after the first instrument scan has ended (or at
// once in manual port mode), it receives the whole library from the
// instrument when "AutoReceive" is set, unless a library or program file was
// opened from the command line. While a dialog is open (the read error of a
// file named on the command line) the completion waits for it to close, as
// the receive cannot run beside it. Creating it creates the device manager,
// the first service of the application. Message thread only.
class ApplicationStartupProcess : public midi::MidiDeviceManagerListener,
                                  public juce::AsyncUpdater,
                                  private ui::ModalDialogStateObserver
{
public:
    ApplicationStartupProcess();
    ~ApplicationStartupProcess() override;

    void deviceScanFinished() override;
    void handleAsyncUpdate() override;

    bool fileOpened = false; // a library or program file from a command line was opened
    bool done = false;       // the completion has run

private:
    void modalDialogStateChanged() override;
    void stopWaitingForDialog();

    bool waitingForDialog = false;

    JUCE_DECLARE_NON_COPYABLE(ApplicationStartupProcess)
};
} // namespace x58316_application
