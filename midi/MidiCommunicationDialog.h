#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "midi/MidiCommunicationProcess.h"
#include "midi/MidiCommunicationThread.h"
#include "ui/DefaultLookAndFeel.h"
#include "ui/ProgressBarComponent.h"

namespace midi
{
// The progress dialog of a foreground operation. Once shown, it opens the
// instrument ports (holding the device manager's lock until the operation
// ends), runs the process on its own worker thread, and follows the process's
// progress, status and detail texts. It closes its window by itself when the
// process succeeds (modal result 0); otherwise it shows OK and ends with 1.
// Cancel is offered for cancellable processes. Message thread only.
class MidiCommunicationDialog : public juce::Component,
                                public juce::Button::Listener,
                                public MidiCommunicationProcessObserver,
                                public MidiCommunicationThreadListener,
                                public juce::AsyncUpdater
{
public:
    static constexpr int width = 460;
    static constexpr int heightWithoutDetail = 150;
    static constexpr int heightWithDetail = 193;

    // The process is not owned and must outlive the dialog.
    explicit MidiCommunicationDialog(MidiCommunicationProcess& process);
    // Stops the worker thread if it still runs (waiting up to 2000 ms before
    // saying so on standard output, then until it has ended).
    ~MidiCommunicationDialog() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;

    void buttonClicked(juce::Button* button) override;
    void processStateChanged() override;
    void communicationThreadFinished() override;
    void handleAsyncUpdate() override;

private:
    enum class StartFailure
    {
        none,
        portsNotOpened,
        threadNotStarted,
    };

    void showConnectionError();
    void showStartError();
    void showCloseButton();
    void closeDialog();
    void setDetailText(const juce::String& text);
    // The height that fits the texts shown.
    int wantedHeight() const;
    void enterDeviceLock();
    void leaveDeviceLock();

    x58316_ui::DefaultLookAndFeel lookAndFeel;
    MidiCommunicationProcess& process;
    std::unique_ptr<MidiCommunicationThread> thread;
    bool success = false;
    bool started = false;
    // The device manager's lock while this dialog holds it.
    juce::CriticalSection* heldDeviceLock = nullptr;
    StartFailure startFailure = StartFailure::none;
    // The text key of the connection error, chosen when the ports failed.
    juce::String connectionErrorKey;

    ui::ProgressBarComponent progressBar { "ProgressBar" };
    juce::TextButton closeButton { "Button" };
    juce::TextButton cancelButton { "CancelButton" };
    juce::Label statusLabel { "StatusMessage" };
    juce::TextEditor detailEditor { "DetailMessage" };

    JUCE_DECLARE_NON_COPYABLE(MidiCommunicationDialog)
};
} // namespace midi
