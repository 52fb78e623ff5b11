/*
 * Makes the main window in two steps, first an empty placed frame and later its content, and
 * deletes it on request or at shutdown. The event pump is made with the first frame and then kept.
 * Both making steps return early once they are done.
 */
#include "ui/MainWindowManager.h"

#include "platform/WindowBackground.h"
#include "ui/BundleImage.h"
#include "ui/MainAppWindow.h"

namespace x58316_ui
{
MainWindowManager::~MainWindowManager()
{
    deleteWindow();
}

void MainWindowManager::showWindowFrame()
{
    if (window != nullptr)
        return;
    if (eventPump == nullptr)
        eventPump = std::make_unique<platform::WindowSystemEventPump>();
    window = std::make_unique<MainAppWindow>();
    // deleteWindow clears this look and feel before the window is destroyed, so the window does
    // not keep a pointer to it past that point.
    window->setLookAndFeel(&lookAndFeel);
    window->showFrame();
    // Until the first paint, which comes only once the content is there and
    // the message loop runs.
    platform::fillUnpaintedAreasWith(*window, juce::Colour(MainAppWindow::backgroundColour));
}

void MainWindowManager::createWindow()
{
    showWindowFrame();
    // showWindowFrame returns early only when a window already exists, so window is never null
    // here.
    window->buildContent();
}

void MainWindowManager::deleteWindow()
{
    if (window != nullptr)
        window->setLookAndFeel(nullptr);
    window.reset();
}

void decodeMainWindowPicturesAhead()
{
    // These are the four images that HeaderComponent's constructor loads.
    ui::decodeBundleImagesAhead(
        { ui::buttonFaceImageName, ui::buttonFaceLitImageName, ui::productLogoImageName, ui::displayPanelImageName });
}
} // namespace x58316_ui
