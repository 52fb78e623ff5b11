#include "ui/MainAppWindow.h"

#include "menu/ApplicationMenuManager.h"
#include "preferences/PreferencesData.h"
#include "ui/BundleImage.h"
#include "ui/MainComponent.h"
#include "ui/MainWindowGeometry.h"
#include "ui/MainWindowTitle.h"
#include "ui/TooltipWindowManager.h"
#include "ui/WindowIcon.h"

namespace
{
const char* const applicationName = "solvarine Zadov Ozodarezi";
} // namespace

MainAppWindow::MainAppWindow()
    : juce::DocumentWindow(applicationName, juce::Colour(backgroundColour), juce::DocumentWindow::allButtons, false)
{
    // Every setting that makes the native window again when it changes (the
    // title bar, the resizing mode, the look and feel) is made before the
    // window is added to the desktop, so its native window is made once.
    setLookAndFeel(&lookAndFeel);
    setUsingNativeTitleBar(true);
    setResizable(true, false);
    // The title of an untitled, unchanged document, as at every start.
    setName(x58316_ui::makeMainWindowTitle({}, false));
    setSize(x58316_ui::mainWindowWidth, MainComponent::contentHeight + menuBarHeight);
}

void MainAppWindow::showFrame()
{
    if (isVisible())
        return;
    addToDesktop();
    // With the native window there, so that the window manager gets the size
    // limits, the place and the icon before the window is mapped.
    restorePlacement();
    // Read here, not among the pictures decoded ahead, which are not ready
    // yet: the window manager shows the icon with the first frame.
    const auto icon = ui::decodeBundleImage(ui::applicationIconImageName);
    setIcon(icon);
    windowPlace.show([this, &icon](juce::ComponentPeer&) { ui::showIconToWindowManager(*this, icon); });
}

void MainAppWindow::buildContent()
{
    if (mainComponent != nullptr)
        return;

    // The menu bar first, so that the content gets the rest of the window.
    auto* menuManager = x58316_menu::ApplicationMenuManager::getInstance();
    setMenuBar(menuManager, menuBarHeight);
    addKeyListener(menuManager->getCommandManager().getKeyMappings());

    mainComponent = new MainComponent();
    setContentOwned(mainComponent, false);
    updateTitle();

    x58316_ui::TooltipWindowManager::getInstance()->createTooltipWindow();

    application::DataEditStatus::getInstance()->addListener(this);
    application::LastSavedFileStatus::getInstance()->addListener(this);
}

MainAppWindow::~MainAppWindow()
{
    recordPlacementInPreferences();
    if (mainComponent != nullptr)
    {
        application::DataEditStatus::getInstance()->removeListener(this);
        application::LastSavedFileStatus::getInstance()->removeListener(this);
        x58316_ui::TooltipWindowManager::getInstance()->deleteTooltipWindow();

        removeKeyListener(
            x58316_menu::ApplicationMenuManager::getInstance()->getCommandManager().getKeyMappings());
        setMenuBar(nullptr);
        clearContentComponent();
    }
    setLookAndFeel(nullptr);
}

void MainAppWindow::restorePlacement()
{
    using namespace x58316_preferences;
    auto* preferences = PreferencesData::getInstance();
    const auto placement = x58316_ui::placeMainWindow(preferences->getInt(mainWindowPositionXKey, -1),
                                                      preferences->getInt(mainWindowPositionYKey, -1),
                                                      preferences->getInt(mainWindowHeightKey, getHeight()),
                                                      platform::workAreas());

    // The limits hold from the first run on.
    windowPlace.setContentLimits({ x58316_ui::mainWindowWidth, x58316_ui::mainWindowMinimumHeight,
                                   x58316_ui::mainWindowWidth, x58316_ui::mainWindowMaximumHeight });
    if (placement.bounds)
        windowPlace.place(*placement.bounds);
    else
        centreWithSize(x58316_ui::mainWindowWidth, placement.height);

    // A file edited by hand holds the numbers used from now on.
    if (placement.storedNumbersLimited)
    {
        recordPlacementInPreferences();
        preferences->save();
    }
}

void MainAppWindow::recordPlacementInPreferences() const
{
    using namespace x58316_preferences;
    auto* preferences = PreferencesData::getInstance();
    // Never the maximised bounds: the next start shows a window the user
    // can maximise and restore.
    const auto place = windowPlace.getRestoredPlace();
    preferences->setInt(mainWindowPositionXKey, place.getX());
    preferences->setInt(mainWindowPositionYKey, place.getY());
    preferences->setInt(mainWindowWidthKey, place.getWidth());
    preferences->setInt(mainWindowHeightKey, place.getHeight());
}

void MainAppWindow::closeButtonPressed()
{
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
}

void MainAppWindow::dataEditStatusChanged(const bool&)
{
    updateTitle();
}

void MainAppWindow::lastSavedFileStatusChanged(const juce::String&)
{
    updateTitle();
}

void MainAppWindow::updateTitle()
{
    setName(x58316_ui::makeMainWindowTitle(application::LastSavedFileStatus::getInstance()->getLastSavedFile(),
                                           application::DataEditStatus::getInstance()->isEdited()));
}
