#include "application/ApplicationLifecycle.h"

#include "application/ApplicationFileOperations.h"
#include "application/ApplicationFonts.h"
#include "application/ApplicationStartupProcess.h"
#include "application/CommandLineProcessor.h"
#include "application/CurrentLanguageModel.h"
#include "application/PreferencesWriteAlert.h"
#include "application/StartupSequence.h"
#include "midi/MidiDeviceManager.h"
#include "platform/Typefaces.h"
#include "preferences/PreferencesData.h"
#include "ui/BundleImage.h"
#include "ui/CDWXResource.h"
#include "ui/FontLibrary.h"
#include "ui/MainAppWindow.h"
#include "ui/MainWindowManager.h"
#include "ui/presetwindow/PresetWindowManager.h"

#include <future>

namespace x58316_application
{
void initialiseApplication(ApplicationStartupProcess& startupProcess, const juce::StringArray& arguments)
{
    // The typefaces are scanned on a thread of their own while the main
    // window's empty frame is made: it draws no text. The language tells
    // which typeface is looked for first. The desktop (the display's
    // connection and its screens) exists before: the application makes it
    // before any thread runs (platform::openFrameworkDisplay).
    initialiseLanguage();
    platform::startTypefaceScan(ui::FontLibrary::designTypefaceName,
                                CurrentLanguageModel::getInstance()->isJapanese == 1);
    // The header's pictures likewise; nothing asks for them before the
    // content is built. (The icon is needed earlier: the window manager is
    // handed it before the frame first shows.)
    auto pictures = std::async(std::launch::async, [] { x58316_ui::decodeMainWindowPicturesAhead(); });
    juce::Desktop::getInstance();
    // The window's frame reads its place from the preferences and its title
    // from the text table. Both exist before the window manager, so that they
    // are deleted after it (and after a window it may still hold).
    x58316_preferences::PreferencesData::getInstance();
    CDWXResource::getInstance();

    auto* windows = x58316_ui::MainWindowManager::getInstance();
    const bool firstWindow = windows->getWindow() == nullptr;
    // Shown at once, so the launch is seen to have worked; the content
    // follows within this call, before anything is painted.
    windows->showWindowFrame();

    // Before the typefaces are chosen, which puts the environment back as
    // it was: no other thread of ours may read it meanwhile.
    pictures.wait();
    initialiseFonts();
    runStartupSequence();

    if (firstWindow)
    {
        windows->createWindow();
        // In automatic port mode this starts a scan and opens nothing yet.
        midi::MidiDeviceManager::getInstance()->openPorts();
    }
    ui::forgetBundleImagesDecodedAhead();

    // With the main window shown: settings that cannot be saved are said
    // once, in an alert of the program's (the first save that failed so
    // far, or what can be told now, or else the first later save that fails).
    startTellingPreferencesWriteProblems();

    CommandLineProcessor(startupProcess).process(arguments);

    // A dialog opened by the command line ran a message loop in which the
    // scan may have ended: the completion has then run or waits for the
    // dialog's end, and no second scan is started.
    if (startupProcess.done || midi::MidiDeviceManager::getInstance()->scanDone)
        return;

    const auto* preferences = x58316_preferences::PreferencesData::getInstance();
    if (preferences->getBool(x58316_preferences::showPresetWindowKey, false))
    {
        x58316_ui::PresetWindowManager::getInstance()->showWindow();
        bringMainWindowToFront();
    }

    if (preferences->getBool(x58316_preferences::midiPortAutoScanKey, true))
    {
        auto* devices = midi::MidiDeviceManager::getInstance();
        devices->scanDone = false;
        devices->scanner.startScan(devices->familyId, devices->memberId);
    }
    else
    {
        startupProcess.triggerAsyncUpdate();
    }
}

bool mayQuit()
{
    bringMainWindowToFront();
    return confirmDiscardChanges() == 0;
}

void shutdownApplication()
{
    // The windows go: the last save's failure is said on standard output.
    stopTellingPreferencesWriteProblems();
    // A fade still running (a drag image's, just after a drop) has a window
    // of its own, which the framework would delete only after it has closed
    // its connection to the display server: the quit would crash there.
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations(false);
    auto* windows = x58316_ui::MainWindowManager::getInstance();
    if (windows->getWindow() == nullptr)
        return;
    midi::MidiDeviceManager::getInstance()->closePorts();
    windows->deleteWindow();
}

void bringMainWindowToFront()
{
    if (auto* window = x58316_ui::MainWindowManager::getInstance()->getWindow())
        window->toFront(true);
}
} // namespace x58316_application
