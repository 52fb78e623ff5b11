#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

#include "midi/MidiCommunicationDialog.h"
#include "midi/MidiCommunicationManager.h"
#include "midi/MidiDeviceManager.h"
#include "midi/MidiDeviceScanner.h"
#include "midi/ProtocolTimeout.h"
#include "platform/midi/simulator/SimulatedInstrument.h"
#include "support/DisplayServerView.h"
#include "support/FakeSearchResponder.h"
#include "support/MessageLoop.h"
#include "support/ModalWindowScript.h"
#include "support/ScriptedProcess.h"
#include "support/ShownWindowRecorder.h"
#include "support/VirtualMidi.h"
#include "ui/CDWXResource.h"
#include "ui/ModalDialogState.h"

using testsupport::findNamedComponent;
using testsupport::ModalWindowScript;
using testsupport::ScriptedProcess;
using Step = testsupport::ModalWindowScript::Step;

// The next so many threads of this test process cannot start: the system
// refuses as it does when it runs out of threads. The sanitizers intercept
// thread creation themselves, so there it cannot be refused.
static std::atomic<int> threadStartsToRefuse { 0 };

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool canRefuseThreadStarts = false;
#else
constexpr bool canRefuseThreadStarts = true;

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) noexcept
{
    for (int refuse = threadStartsToRefuse.load(); refuse > 0;)
        if (threadStartsToRefuse.compare_exchange_weak(refuse, refuse - 1))
            return EAGAIN;
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    return create(thread, attributes, start, argument);
}
#endif

namespace
{
juce::String text(const char* key)
{
    return CDWXResource::getString(key);
}

int findPort(bool source, const juce::String& endpoint)
{
    const int count = source ? CDWXMidi::getNumberOfSources() : CDWXMidi::getNumberOfDestinations();
    for (int i = 0; i < count; ++i)
    {
        const auto name = source ? CDWXMidi::getSourceName(i) : CDWXMidi::getDestinationName(i);
        if (name.endsWith(endpoint))
            return i;
    }
    return -1;
}

// The simulated instrument on a virtual MIDI system, its ports chosen by
// name (manual mode).
class CommunicationDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        instrument = std::make_unique<platform::midi::SimulatedInstrument>(virtualMidi.get());
        deviceManager = midi::MidiDeviceManager::getInstance();
        deviceManager->familyId = 0x0144;
        deviceManager->autoScan = false;
        deviceManager->inPortName = CDWXMidi::getSourceName(findPort(true, "MIDI OUT"));
        deviceManager->outPortName = CDWXMidi::getDestinationName(findPort(false, "MIDI IN"));
    }

    void TearDown() override
    {
        delete x58316_midi::MidiCommunicationManager::getInstance();
        delete midi::MidiDeviceManager::getInstance();
        instrument.reset();
        midi::setProtocolTimeoutScaleForTesting(1.0);
    }

    int run(midi::MidiCommunicationProcess& process)
    {
        return x58316_midi::MidiCommunicationManager::getInstance()->runProcess(&process);
    }

    // Runs a dialog whose process sets a detail text the moment it starts,
    // so that the dialog grows for it as it shows, and records every place
    // the dialog was shown at until it closes.
    testsupport::ShownWindowRecord runGrowingDialogRecorded(testsupport::ShownWindowRecorder& recorder)
    {
        juce::WaitableEvent recorded;
        ScriptedProcess process([&](ScriptedProcess& self) {
            self.setStatus(text("MidiCommunicationErrorTimeout"));
            self.setDetail(text("MidiCommunicationErrorTimeoutDetail"));
            recorded.wait(10000);
            return 0;
        });
        testsupport::ShownWindowRecord record;
        ModalWindowScript script({ testsupport::recordShownWindow(recorder, record), [&](juce::Component&) {
                                      recorded.signal();
                                      return true;
                                  } });
        EXPECT_EQ(run(process), 0);
        return record;
    }

    testsupport::ScopedVirtualMidi virtualMidi;
    std::unique_ptr<platform::midi::SimulatedInstrument> instrument;
    midi::MidiDeviceManager* deviceManager = nullptr;
};

juce::Component& dialogIn(juce::Component& window)
{
    auto* dialog = findNamedComponent(window, "MidiCommunicationDialog");
    if (dialog == nullptr)
        throw std::runtime_error("no communication dialog in the window");
    return *dialog;
}

juce::Component& child(juce::Component& window, const char* name)
{
    auto* found = findNamedComponent(dialogIn(window), name);
    if (found == nullptr)
        throw std::runtime_error(std::string("no child ") + name);
    return *found;
}

juce::String statusText(juce::Component& window)
{
    return dynamic_cast<juce::Label&>(child(window, "StatusMessage")).getText();
}

bool closeButtonShows(juce::Component& window)
{
    auto& button = child(window, "Button");
    return button.isVisible() && button.isEnabled();
}

void click(juce::Component& window, const char* name)
{
    dynamic_cast<juce::Button&>(child(window, name)).triggerClick();
}

// Whether another thread could take the lock now. The lock is recursive:
// asked on a thread that holds it, tryEnter would succeed all the same.
bool freeForOtherThreads(juce::CriticalSection& lock)
{
    bool free = false;
    std::thread([&] {
        free = lock.tryEnter();
        if (free)
            lock.exit();
    }).join();
    return free;
}
} // namespace

TEST_F(CommunicationDialog, ASuccessfulOperationClosesTheDialogByItself)
{
    std::atomic<bool> portsWereOpen { false };
    std::atomic<bool> lockWasHeld { false };
    juce::WaitableEvent looked;
    ScriptedProcess process(
        [&](ScriptedProcess&) {
            portsWereOpen = deviceManager->arePortsOpen();
            // The message thread holds the device manager's lock meanwhile.
            lockWasHeld = !deviceManager->lock.tryEnter();
            if (!lockWasHeld)
                deviceManager->lock.exit();
            looked.wait(5000);
            return 0;
        },
        false, "Receive Everything");

    bool modalWhileShown = false;
    juce::String title;
    juce::Rectangle<int> dialogBounds;
    bool hasTitleBarButtons = true;
    ModalWindowScript script({ [&](juce::Component& window) {
        modalWhileShown = ui::ModalDialogState::getInstance()->isModal();
        title = window.getName();
        dialogBounds = dialogIn(window).getBounds();
        if (auto* document = dynamic_cast<juce::DocumentWindow*>(&window))
            hasTitleBarButtons = document->getCloseButton() != nullptr || document->getMinimiseButton() != nullptr
                                 || document->getMaximiseButton() != nullptr;
        looked.signal();
        return true;
    } });

    EXPECT_EQ(run(process), 0);
    EXPECT_TRUE(script.windowWasShown());
    EXPECT_FALSE(script.windowHadToBeForcedClosed());
    EXPECT_TRUE(portsWereOpen.load());
    EXPECT_TRUE(lockWasHeld.load());
    EXPECT_TRUE(modalWhileShown);
    EXPECT_EQ(title, "Receive Everything");
    EXPECT_EQ(dialogBounds.getWidth(), 460);
    EXPECT_EQ(dialogBounds.getHeight(), 150);
    EXPECT_FALSE(hasTitleBarButtons);

    testsupport::pumpMessages();
    EXPECT_FALSE(ui::ModalDialogState::getInstance()->isModal());
    EXPECT_TRUE(freeForOtherThreads(deviceManager->lock)) << "the lock is free again";
}

// The progress dialog is shown where it stays from its first frame, also
// when it grows for a detail text the moment it shows: under a window manager
// as without one. The record comes from another connection to the display.
TEST_F(CommunicationDialog, IsShownWhereItStaysFromItsFirstFrame)
{
    testsupport::ShownWindowRecorder recorder;
    ASSERT_TRUE(recorder.isRecording());
    const auto record = runGrowingDialogRecorded(recorder);

    ASSERT_TRUE(record.recorded);
    ASSERT_FALSE(record.shown.empty());
    for (const auto& state : record.shown)
        EXPECT_EQ(state.position, record.finalBounds.getPosition());
}

// Under openbox a progress dialog that opened with its detail text soon after
// another dialog had closed was now and then shown at the screen's top left,
// for a moment or for its whole life. A hundred dialogs, each opened the
// moment the one before it closed and each growing for its detail text as it
// shows: every one is shown only at its final place, centred across the work
// area, from its first frame.
TEST_F(CommunicationDialog, IsShownWhereItStaysEveryTimeRightAfterAnotherClosed)
{
    testsupport::ShownWindowRecorder recorder;
    ASSERT_TRUE(recorder.isRecording());
    testsupport::DisplayServerView server;
    const auto screen = server.workArea().value_or(juce::Desktop::getInstance().getDisplays().logicalToPhysical(
        juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea));
    constexpr int openings = 100;
    juce::StringArray wronglyShown;
    for (int opening = 1; opening <= openings; ++opening)
    {
        const auto record = runGrowingDialogRecorded(recorder);
        ASSERT_TRUE(record.recorded) << "dialog " << opening << " was never shown";

        const auto final = record.finalBounds;
        const bool centred = std::abs(final.getCentreX() - screen.getCentreX()) <= 1 && screen.contains(final);
        juce::StringArray places;
        bool stayed = !record.shown.empty();
        for (const auto& state : record.shown)
        {
            places.add(state.position.toString());
            stayed = stayed && state.position == final.getPosition() && !state.position.isOrigin();
        }
        if (!stayed || !centred)
            wronglyShown.add("dialog " + juce::String(opening) + " at " + final.toString() + ", shown at "
                             + places.joinIntoString("; "));
    }
    EXPECT_TRUE(wronglyShown.isEmpty()) << wronglyShown.size() << " of " << openings << " shown wrongly; the first:\n"
                                        << wronglyShown.joinIntoString("\n", 0, 10).toStdString();
}

TEST_F(CommunicationDialog, AFailureLeavesItsTextsOnScreenUntilOk)
{
    ScriptedProcess process([](ScriptedProcess& self) {
        self.setProgress(0.37f);
        self.setStatus(text("MidiCommunicationErrorTimeout"));
        self.setDetail(text("MidiCommunicationErrorTimeoutDetail"));
        return 3;
    });

    juce::String status, detail;
    int height = 0, progressBarTop = 0, closeButtonTop = 0;
    double progress = 0;
    bool cancelVisible = true;
    ModalWindowScript script({ [&](juce::Component& window) {
                                  if (!closeButtonShows(window))
                                      return false;
                                  status = statusText(window);
                                  auto& editor = dynamic_cast<juce::TextEditor&>(child(window, "DetailMessage"));
                                  detail = editor.isVisible() ? editor.getText() : juce::String();
                                  height = dialogIn(window).getHeight();
                                  progressBarTop = child(window, "ProgressBar").getY();
                                  progress = dynamic_cast<juce::Slider&>(child(window, "ProgressBar")).getValue();
                                  closeButtonTop = child(window, "Button").getY();
                                  cancelVisible = child(window, "CancelButton").isVisible();
                                  return true;
                              },
                               [&](juce::Component& window) {
                                   EXPECT_EQ(dynamic_cast<juce::Button&>(child(window, "Button")).getButtonText(),
                                             text("CommonOK"));
                                   click(window, "Button");
                                   return true;
                               } });

    EXPECT_EQ(run(process), 1);
    EXPECT_TRUE(script.isComplete());
    EXPECT_FALSE(script.windowHadToBeForcedClosed());
    EXPECT_EQ(status, text("MidiCommunicationErrorTimeout"));
    EXPECT_EQ(detail, text("MidiCommunicationErrorTimeoutDetail"));
    EXPECT_EQ(height, 193);
    EXPECT_EQ(progressBarTop, 114);
    EXPECT_EQ(closeButtonTop, 154);
    EXPECT_EQ(progress, 37.0);
    EXPECT_FALSE(cancelVisible);
}

TEST_F(CommunicationDialog, ADetailTextGrowsTheDialogAndClearingItShrinksItBack)
{
    juce::WaitableEvent detailSeen, detailCleared, done;
    ScriptedProcess process([&](ScriptedProcess& self) {
        self.setStatus("Working");
        self.setDetail("Something to say");
        detailSeen.wait(5000);
        self.setDetail({});
        detailCleared.wait(5000);
        return 0;
    });

    struct Layout
    {
        int height, windowHeight, progressBarTop;
        bool detailVisible;
    };
    auto layoutOf = [](juce::Component& window) {
        auto& dialog = dialogIn(window);
        return Layout { dialog.getHeight(), dialog.getParentComponent()->getHeight(),
                        child(window, "ProgressBar").getY(), child(window, "DetailMessage").isVisible() };
    };
    Layout withDetail {}, withoutDetail {};
    ModalWindowScript script({ [&](juce::Component& window) {
                                  if (!child(window, "DetailMessage").isVisible())
                                      return false;
                                  withDetail = layoutOf(window);
                                  detailSeen.signal();
                                  return true;
                              },
                               [&](juce::Component& window) {
                                   if (child(window, "DetailMessage").isVisible())
                                       return false;
                                   withoutDetail = layoutOf(window);
                                   detailCleared.signal();
                                   return true;
                               } });

    EXPECT_EQ(run(process), 0);
    EXPECT_TRUE(script.isComplete());
    EXPECT_EQ(withDetail.height, 193);
    EXPECT_EQ(withDetail.progressBarTop, 114);
    EXPECT_EQ(withoutDetail.height, 150);
    EXPECT_EQ(withoutDetail.progressBarTop, 64);
    EXPECT_EQ(withDetail.windowHeight - withoutDetail.windowHeight, 43) << "the window follows the dialog's size";
}

// A failure's detail text comes while the dialog has long been shown. The
// dialog grows in the same pass that shows the text, and the native window
// follows from there: the request for its new size has reached the display
// server by then, not waited in the application's output for whatever sends
// it later. The check runs in that very pass, right after the dialog's own
// handling, and holds the message thread meanwhile.
TEST_F(CommunicationDialog, TheWindowFitsTheDetailTextFromTheMomentItShows)
{
    testsupport::DisplayServerView server;
    ASSERT_TRUE(server.isConnected());
    juce::WaitableEvent watching, checked;
    ScriptedProcess process([&](ScriptedProcess& self) {
        self.setStatus("Writing");
        watching.wait(60000);
        self.setStatus(text("MidiCommunicationErrorReceiveWriteError"));
        self.setDetail(text("MidiCommunicationErrorReceiveWriteErrorDetail"));
        checked.wait(60000);
        return 7;
    });

    struct Check : midi::MidiCommunicationProcessObserver
    {
        juce::Component* window = nullptr;
        testsupport::DisplayServerView* server = nullptr;
        bool done = false;
        int dialogHeight = 0, contentHeight = 0;
        bool serverFollowed = false;

        void processStateChanged() override
        {
            if (done || window == nullptr || !child(*window, "DetailMessage").isVisible())
                return;
            done = true;
            dialogHeight = dialogIn(*window).getHeight();
            auto& frame = dynamic_cast<juce::ResizableWindow&>(*window);
            contentHeight = frame.getContentComponentBorder().subtractedFrom(frame.getLocalBounds()).getHeight();
            const auto physical = juce::Desktop::getInstance().getDisplays().logicalToPhysical(window->getBounds());
            serverFollowed
                = server->waitForSize(testsupport::nativeWindowOf(*window), physical.withPosition(0, 0), 20000);
        }
    } check;
    check.server = &server;
    bool keptHeight = false;

    ModalWindowScript script({ [&](juce::Component& window) {
                                  // After the dialog's own observer.
                                  check.window = &window;
                                  process.addListener(&check);
                                  watching.signal();
                                  return true;
                              },
                               [&](juce::Component& window) {
                                   if (!check.done)
                                       return false;
                                   checked.signal();
                                   return closeButtonShows(window);
                               },
                               [&](juce::Component& window) {
                                   // No later notice of the window's place takes the size back.
                                   keptHeight = dialogIn(window).getHeight() == 193;
                                   click(window, "Button");
                                   return true;
                               } });

    EXPECT_EQ(run(process), 1);
    process.removeListener(&check);
    EXPECT_TRUE(script.isComplete());
    ASSERT_TRUE(check.done);
    EXPECT_EQ(check.dialogHeight, 193);
    EXPECT_EQ(check.contentHeight, 193) << "the window holds the whole dialog";
    EXPECT_TRUE(check.serverFollowed) << "the display server never had the window at its new size";
    EXPECT_TRUE(keptHeight);
}

// Under a window manager the window takes its new size a moment after the
// dialog asked for it, and a notice of the window's place that comes before
// tells the framework the older size, which it gives the window as the
// display server has it. The dialog keeps the size that fits its texts.
TEST_F(CommunicationDialog, ANoticeOfTheSizeBeforeTheDetailTextDoesNotCutItOff)
{
    ScriptedProcess process([](ScriptedProcess& self) {
        self.setStatus(text("MidiCommunicationErrorReceiveWriteError"));
        self.setDetail(text("MidiCommunicationErrorReceiveWriteErrorDetail"));
        return 7;
    });
    int grownWindowHeight = 0, windowHeight = 0, height = 0, progressBarTop = 0;
    ModalWindowScript script({ [&](juce::Component& window) {
                                  if (!closeButtonShows(window) || dialogIn(window).getHeight() != 193)
                                      return false;
                                  grownWindowHeight = window.getHeight();
                                  // What the framework does with the notice.
                                  window.setSize(window.getWidth(), grownWindowHeight - 43);
                                  windowHeight = window.getHeight();
                                  height = dialogIn(window).getHeight();
                                  progressBarTop = child(window, "ProgressBar").getY();
                                  click(window, "Button");
                                  return true;
                              } });

    EXPECT_EQ(run(process), 1);
    EXPECT_TRUE(script.isComplete());
    EXPECT_EQ(height, 193);
    EXPECT_EQ(progressBarTop, 114);
    EXPECT_EQ(windowHeight, grownWindowHeight) << "the window is asked for the size again";
}

TEST_F(CommunicationDialog, CancelIsDisabledAtOnceAndTheProcessStopsAtItsNextCheck)
{
    juce::WaitableEvent clicked;
    ScriptedProcess process([&](ScriptedProcess& self) {
        self.setStatus("Receiving");
        clicked.wait(5000);
        // The next check finds the cancel request.
        if (!self.isCancelRequested())
            return 0;
        self.setStatus(text("MidiCommunicationCanceled"));
        return 1;
    });

    bool cancelShown = false, cancelEnabledAfterClick = true;
    juce::String status;
    ModalWindowScript script({ [&](juce::Component& window) {
                                  auto& cancel = child(window, "CancelButton");
                                  cancelShown = cancel.isVisible() && cancel.isEnabled();
                                  EXPECT_FALSE(child(window, "Button").isVisible());
                                  click(window, "CancelButton");
                                  return true;
                              },
                               [&](juce::Component& window) {
                                   // The click has been delivered; the process has
                                   // not looked yet.
                                   cancelEnabledAfterClick = child(window, "CancelButton").isEnabled();
                                   clicked.signal();
                                   return true;
                               },
                               [&](juce::Component& window) {
                                   if (!closeButtonShows(window))
                                       return false;
                                   status = statusText(window);
                                   click(window, "Button");
                                   return true;
                               } });

    EXPECT_EQ(run(process), 1);
    EXPECT_TRUE(script.isComplete());
    EXPECT_TRUE(cancelShown);
    EXPECT_FALSE(cancelEnabledAfterClick);
    EXPECT_EQ(status, text("MidiCommunicationCanceled"));
}

TEST_F(CommunicationDialog, AProcessThatCannotBeCancelledShowsNoCancelButton)
{
    juce::WaitableEvent looked;
    ScriptedProcess process(
        [&](ScriptedProcess&) {
            looked.wait(5000);
            return 0;
        },
        false);

    bool cancelVisible = true, closeVisible = true;
    ModalWindowScript script({ [&](juce::Component& window) {
        cancelVisible = child(window, "CancelButton").isVisible();
        closeVisible = child(window, "Button").isVisible();
        looked.signal();
        return true;
    } });

    EXPECT_EQ(run(process), 0);
    EXPECT_TRUE(script.isComplete());
    EXPECT_FALSE(cancelVisible);
    EXPECT_FALSE(closeVisible);
}

TEST_F(CommunicationDialog, PortsThatCannotBeOpenedShowTheConnectionErrorAndNeverRunTheProcess)
{
    struct Case
    {
        const char* name;
        bool autoScan;
        const char* expectedKey;
    };
    const Case cases[] = {
        { "manual mode, no such port", false, "ConnectionErrorFailedToOpenPort" },
        { "automatic mode before any scan", true, "ConnectionErrorNotFoundsolvarine" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        deviceManager->autoScan = c.autoScan;
        deviceManager->inPortName = "No such device - Out";

        std::atomic<bool> ran { false };
        ScriptedProcess process([&](ScriptedProcess&) {
            ran = true;
            return 0;
        });
        juce::String status;
        int height = 0;
        ModalWindowScript script({ [&](juce::Component& window) {
            if (!closeButtonShows(window))
                return false;
            status = statusText(window);
            height = dialogIn(window).getHeight();
            EXPECT_FALSE(child(window, "CancelButton").isVisible());
            EXPECT_TRUE(freeForOtherThreads(deviceManager->lock)) << "the lock was left with the error";
            click(window, "Button");
            return true;
        } });

        EXPECT_EQ(run(process), 1);
        EXPECT_TRUE(script.isComplete());
        EXPECT_FALSE(ran.load());
        EXPECT_EQ(status, text(c.expectedKey));
        EXPECT_EQ(height, 150);
    }

    // The automatic-mode attempt started a scan, which finds the instrument;
    // the next operation opens what it found.
    ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return deviceManager->scanDone; }, 20000));
    ScriptedProcess process([](ScriptedProcess&) { return 0; });
    ModalWindowScript script({ [](juce::Component&) { return true; } });
    EXPECT_EQ(run(process), 0);
    EXPECT_TRUE(deviceManager->arePortsOpen());
}

TEST_F(CommunicationDialog, NothingIsShownWhileAnotherModalDialogIsOpen)
{
    bool wasModal = false;
    ui::ModalDialogState::getInstance()->enterModal(wasModal);
    std::atomic<bool> ran { false };
    ScriptedProcess process([&](ScriptedProcess&) {
        ran = true;
        return 0;
    });
    EXPECT_EQ(run(process), 1);
    EXPECT_FALSE(ran.load());
    EXPECT_TRUE(ui::ModalDialogState::getInstance()->isModal());
    ui::ModalDialogState::getInstance()->leaveModal(wasModal);
}

TEST_F(CommunicationDialog, AnOperationWhoseThreadCannotStartShowsAnErrorThatCanBeClosed)
{
    if (!canRefuseThreadStarts)
        GTEST_SKIP() << "thread creation cannot be refused under the sanitizers";

    std::atomic<bool> ran { false };
    ScriptedProcess process([&](ScriptedProcess&) {
        ran = true;
        return 0;
    });
    juce::String status;
    ModalWindowScript script({ [&](juce::Component& window) {
        if (!closeButtonShows(window))
            return false;
        status = statusText(window);
        EXPECT_FALSE(child(window, "CancelButton").isVisible());
        EXPECT_TRUE(freeForOtherThreads(deviceManager->lock)) << "the lock was left with the error";
        click(window, "Button");
        return true;
    } });

    // Lets the framework start its timer thread first: the next thread to
    // start is then the operation's.
    testsupport::pumpMessages(50);
    threadStartsToRefuse = 1;
    EXPECT_EQ(run(process), 1);
    EXPECT_EQ(threadStartsToRefuse.load(), 0);
    threadStartsToRefuse = 0;
    EXPECT_TRUE(script.isComplete());
    EXPECT_FALSE(ran.load());
    EXPECT_EQ(status, text("MidiCommunicationErrorFailedToOpenDialog"));
}

// The text of a connection error is the state when the ports failed: a scan
// that openPorts started and that finds the instrument before the error is
// shown does not turn "not found" into "cannot open".
TEST_F(CommunicationDialog, TheConnectionErrorIsTheOneOfTheMomentThePortsFailed)
{
    deviceManager->autoScan = true;
    ScriptedProcess process([](ScriptedProcess&) { return 0; });
    midi::MidiCommunicationDialog dialog(process);
    dialog.setVisible(true); // opens the ports: starts a scan, fails

    // The scan goes on in the message loop; it finds the instrument and ends
    // before the dialog shows the error, which is held back meanwhile.
    dialog.cancelPendingUpdate();
    ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return deviceManager->scanDone; }, 20000));
    ASSERT_TRUE(deviceManager->scanner.hasFound());
    dialog.triggerAsyncUpdate();
    dialog.handleUpdateNowIfNeeded();

    EXPECT_EQ(dynamic_cast<juce::Label&>(*findNamedComponent(dialog, "StatusMessage")).getText(),
              text("ConnectionErrorNotFoundsolvarine"));
    EXPECT_TRUE(freeForOtherThreads(deviceManager->lock));
}

// A scan whose thread the system refuses finds nothing, but it still closes
// the ports it opened and ends: otherwise it would count as running for ever
// and no later scan could start.
TEST(ScannerWithoutItsThread, EndsWithNothingFoundAndItsPortsClosed)
{
    if (!canRefuseThreadStarts)
        GTEST_SKIP() << "thread creation cannot be refused under the sanitizers";

    midi::setProtocolTimeoutScaleForTesting(0.2);
    testsupport::ScopedVirtualMidi virtualMidi;
    const auto source = virtualMidi->addSource("solvarine", "MIDI OUT");
    testsupport::FakeSearchResponder instrument(*virtualMidi, "solvarine", source,
                                                [](uint8_t e) { return testsupport::makeSearchReply(e); });
    struct FinishCounter : midi::MidiDeviceScannerListener
    {
        int calls = 0;
        void scanFinished() override { ++calls; }
    } finished;
    auto scanner = std::make_unique<midi::MidiDeviceScanner>();
    scanner->addListener(&finished);

    // The framework's timer thread runs once a delayed call has arrived: the
    // next thread to start is then the scanner's.
    bool timerRan = false;
    juce::Timer::callAfterDelay(1, [&] { timerRan = true; });
    ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return timerRan; }));

    threadStartsToRefuse = 1;
    scanner->startScan(0x0144, -1);
    const bool ended = testsupport::pumpMessagesUntil([&] { return finished.calls > 0; }, 10000);
    EXPECT_EQ(threadStartsToRefuse.load(), 0) << "the scanner started no thread";
    threadStartsToRefuse = 0;
    ASSERT_TRUE(ended);
    EXPECT_FALSE(scanner->isScanning());
    EXPECT_FALSE(scanner->hasFound());
    EXPECT_EQ(instrument.requests.load(), 0);
    EXPECT_EQ(virtualMidi->getNumberOfConnections(source), 0);

    // The next scan runs as usual.
    scanner->startScan(0x0144, -1);
    ASSERT_TRUE(testsupport::pumpMessagesUntil([&] { return finished.calls > 1; }, 10000));
    EXPECT_TRUE(scanner->hasFound());

    scanner.reset();
    midi::setProtocolTimeoutScaleForTesting(1.0);
}

// A worker that does not stop when asked still reads the process's observer
// list after the dialog has given up waiting for it: the dialog takes its
// observer off only once the worker has ended.
TEST_F(CommunicationDialog, TheObserverStaysUntilAWorkerThatWouldNotStopHasEnded)
{
    std::atomic<bool> running { false };
    std::atomic<bool> sawNoObserver { false };
    ScriptedProcess process([&](ScriptedProcess& self) {
        running = true;
        // Ignores the cancel request for longer than the dialog's wait.
        const auto start = juce::Time::getMillisecondCounter();
        while (juce::Time::getMillisecondCounter() - start < 2600)
        {
            if (self.getNumListeners() == 0)
                sawNoObserver = true;
            juce::Thread::sleep(5);
        }
        return 0;
    });

    testing::internal::CaptureStdout();
    {
        midi::MidiCommunicationDialog dialog(process);
        dialog.setVisible(true);
        const auto start = juce::Time::getMillisecondCounter();
        while (!running && juce::Time::getMillisecondCounter() - start < 5000)
            juce::Thread::sleep(1);
        ASSERT_TRUE(running.load());
    }
    const std::string said = testing::internal::GetCapturedStdout();

    EXPECT_NE(said.find("cannot stop MIDI communication thread."), std::string::npos) << said;
    EXPECT_FALSE(sawNoObserver.load());
    EXPECT_EQ(process.getNumListeners(), 0);
    EXPECT_TRUE(freeForOtherThreads(deviceManager->lock));
}

