#include "midi/MidiCommunicationDialog.h"

#include <cstdio>

#include "midi/MidiDeviceManager.h"
#include "ui/CDWXResource.h"
#include "ui/FontLibrary.h"

namespace midi
{
namespace
{
constexpr int stopWaitMilliseconds = 2000;
constexpr int progressBarTopWithoutDetail = 64;
constexpr int progressBarTopWithDetail = 114;
} // namespace

MidiCommunicationDialog::MidiCommunicationDialog(MidiCommunicationProcess& processToRun) : process(processToRun)
{
    statusLabel.setFont(ui::FontLibrary::getInstance()->getFont("MidiCommunicationDialogStatus"));
    statusLabel.setJustificationType(juce::Justification::centredTop);
    statusLabel.setEditable(false, false, false);
    statusLabel.setText({}, juce::dontSendNotification);
    addAndMakeVisible(statusLabel);

    detailEditor.setFont(ui::FontLibrary::getInstance()->getFont("MidiCommunicationDialogDetail"));
    detailEditor.setMultiLine(true, true);
    detailEditor.setReadOnly(true);
    detailEditor.setCaretVisible(false);
    detailEditor.setPopupMenuEnabled(false);
    addChildComponent(detailEditor);

    cancelButton.setButtonText(CDWXResource::getString("CommonCancel"));
    cancelButton.addListener(this);
    cancelButton.setEnabled(true);
    addChildComponent(cancelButton);
    cancelButton.setVisible(process.isCancellable());

    closeButton.setButtonText(CDWXResource::getString("CommonCancel"));
    closeButton.addListener(this);
    closeButton.setEnabled(false);
    addChildComponent(closeButton);

    progressBar.setRange(0.0, 100.0, 1.0);
    progressBar.setSliderStyle(juce::Slider::LinearBar);
    progressBar.setTextBoxIsEditable(false);
    progressBar.setTextValueSuffix("%");
    progressBar.setValue(0.0, juce::dontSendNotification);
    addAndMakeVisible(progressBar);

    for (auto* child : getChildren())
        child->setLookAndFeel(&lookAndFeel);

    setName("MidiCommunicationDialog");
    setSize(width, heightWithoutDetail);

    thread = std::make_unique<MidiCommunicationThread>(process);
    thread->addListener(this);
    process.addListener(this);
}

MidiCommunicationDialog::~MidiCommunicationDialog()
{
    if (thread->isThreadRunning())
    {
        thread->signalThreadShouldExit();
        if (!thread->waitForEnd(stopWaitMilliseconds))
            std::puts("cannot stop MIDI communication thread.");
    }

    cancelPendingUpdate();
    thread->removeListener(this);
    // Waits for the thread when it is still running. The worker reads the
    // process's observers, so they change only once it has ended.
    thread.reset();
    process.removeListener(this);
    leaveDeviceLock();

    for (auto* child : getChildren())
        child->setLookAndFeel(nullptr);
}

void MidiCommunicationDialog::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::white);
}

void MidiCommunicationDialog::resized()
{
    // Under a window manager the window takes a new size only once the
    // window manager has handled the request, a moment later; a notice of
    // the window's place that comes meanwhile gives the framework the older
    // size, which it passes on to the window and to this dialog. The size
    // that fits the texts is asked for again at once, so the dialog never
    // shows a detail text cut off.
    if (getHeight() != wantedHeight())
    {
        setSize(width, wantedHeight());
        return;
    }
    const int progressBarTop = detailEditor.isVisible() ? progressBarTopWithDetail : progressBarTopWithoutDetail;
    statusLabel.setBounds(20, 24, 420, 40);
    detailEditor.setBounds(20, 52, 420, 45);
    progressBar.setBounds(20, progressBarTop, 420, 24);
    closeButton.setBounds(352, progressBarTop + 40, 88, 24);
    cancelButton.setBounds(352, progressBarTop + 40, 88, 24);
}

void MidiCommunicationDialog::visibilityChanged()
{
    if (!isVisible() || started)
        return;
    started = true;

    enterDeviceLock();
    auto* manager = MidiDeviceManager::getInstance();
    if (!manager->openPorts())
    {
        // Decided now: a scan that openPorts has just started may end before
        // the error is shown, and the instrument counts as not found all the
        // same. In automatic mode without a found instrument it is "not
        // found"; otherwise the ports failed.
        const bool instrumentKnown = !manager->autoScan || (manager->scanDone && manager->scanner.hasFound());
        connectionErrorKey = instrumentKnown ? "ConnectionErrorFailedToOpenPort" : "ConnectionErrorNotFoundsolvarine";
        startFailure = StartFailure::portsNotOpened;
    }
    else if (!thread->start())
        startFailure = StartFailure::threadNotStarted;
    else
        return;

    triggerAsyncUpdate();
}

void MidiCommunicationDialog::handleAsyncUpdate()
{
    if (startFailure == StartFailure::portsNotOpened)
        showConnectionError();
    else if (startFailure == StartFailure::threadNotStarted)
        showStartError();
}

void MidiCommunicationDialog::showConnectionError()
{
    statusLabel.setText(CDWXResource::getString(connectionErrorKey), juce::dontSendNotification);
    setDetailText({});
    closeButton.setButtonText(CDWXResource::getString("CommonOK"));
    showCloseButton();
    setSize(width, heightWithoutDetail);
    resized();
    leaveDeviceLock();
}

void MidiCommunicationDialog::showStartError()
{
    statusLabel.setText(CDWXResource::getString("MidiCommunicationErrorFailedToOpenDialog"),
                        juce::dontSendNotification);
    setDetailText({});
    closeButton.setButtonText(CDWXResource::getString("CommonOK"));
    showCloseButton();
    setSize(width, heightWithoutDetail);
    resized();
    leaveDeviceLock();
}

void MidiCommunicationDialog::buttonClicked(juce::Button* button)
{
    if (button == &closeButton)
    {
        closeDialog();
    }
    else if (button == &cancelButton)
    {
        cancelButton.setEnabled(false);
        thread->signalThreadShouldExit();
    }
}

void MidiCommunicationDialog::processStateChanged()
{
    progressBar.setValue(process.getProgress() * 100.0, juce::dontSendNotification);
    statusLabel.setText(process.getStatus(), juce::dontSendNotification);
    setDetailText(process.getDetail());
    // Fits the size to the texts now shown, and lays them out.
    resized();
}

int MidiCommunicationDialog::wantedHeight() const
{
    return detailEditor.isVisible() ? heightWithDetail : heightWithoutDetail;
}

void MidiCommunicationDialog::communicationThreadFinished()
{
    leaveDeviceLock();
    success = process.isSuccess(thread->getResult());
    if (success)
    {
        closeDialog();
        return;
    }
    closeButton.setButtonText(CDWXResource::getString("CommonOK"));
    showCloseButton();
}

void MidiCommunicationDialog::showCloseButton()
{
    closeButton.setVisible(true);
    closeButton.setEnabled(true);
    cancelButton.setVisible(false);
}

void MidiCommunicationDialog::closeDialog()
{
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        window->exitModalState(success ? 0 : 1);
}

void MidiCommunicationDialog::setDetailText(const juce::String& text)
{
    detailEditor.setText(text, false);
    detailEditor.setVisible(text.isNotEmpty());
}

void MidiCommunicationDialog::enterDeviceLock()
{
    if (heldDeviceLock != nullptr)
        return;
    heldDeviceLock = &MidiDeviceManager::getInstance()->lock;
    heldDeviceLock->enter();
}

void MidiCommunicationDialog::leaveDeviceLock()
{
    if (heldDeviceLock == nullptr)
        return;
    heldDeviceLock->exit();
    heldDeviceLock = nullptr;
}
} // namespace midi
