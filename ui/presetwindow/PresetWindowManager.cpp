#include "ui/presetwindow/PresetWindowManager.h"

#include "preferences/PreferencesData.h"
#include "ui/BundleImage.h"
#include "ui/CDWXResource.h"
#include "ui/WindowIcon.h"
#include "ui/presetwindow/PresetListComponent.h"
#include "ui/presetwindow/PresetWindowPlacement.h"

namespace x58316_ui
{
namespace
{
constexpr int unlimitedSize = 0x3fffffff;
}

PresetWindowManager::~PresetWindowManager()
{
    cancelPendingUpdate();
    window.reset();
}

void PresetWindowManager::showWindow()
{
    if (window != nullptr)
        return;

    auto newWindow = std::make_unique<PresetWindow>(CDWXResource::getString("PresetWindowTitle"));
    // The native title bar first, so that fitting the content gives the
    // content's own size and not that less the framework's title bar.
    newWindow->setUsingNativeTitleBar(true);
    newWindow->setContentOwned(new PresetListComponent(), true);
    // Every setting of the window before it is placed and shown: a change of
    // the resizing mode makes the native window again, and a window made
    // again while shown reaches the window manager without the place chosen.
    newWindow->setResizable(true, false);

    const auto placement = PresetWindowPlacement::fromPreferences(newWindow->getWidth(), newWindow->getHeight());
    // The same limits on every run, the first included, so the window never
    // gets smaller than the size it would be opened with next time.
    newWindow->framePlacement.setContentSizeLimits({ PresetWindowPlacement::minimumSize,
                                                     PresetWindowPlacement::minimumSize, unlimitedSize,
                                                     unlimitedSize });
    if (placement.centred)
    {
        newWindow->centreWithSize(placement.bounds.getWidth(), placement.bounds.getHeight());
    }
    else
    {
        newWindow->framePlacement.place(placement.bounds);
        newWindow->lastBounds = placement.bounds;
    }

    const auto icon = ui::loadBundleImage(ui::presetWindowIconImageName);
    newWindow->setIcon(icon);
    newWindow->setVisible(true);
    ui::showIconToWindowManager(*newWindow, icon);

    window = std::move(newWindow);
    x58316_preferences::PreferencesData::getInstance()->setBool(x58316_preferences::showPresetWindowKey, true);
}

void PresetWindowManager::handleAsyncUpdate()
{
    if (window == nullptr)
        return;
    window.reset();
    x58316_preferences::PreferencesData::getInstance()->setBool(x58316_preferences::showPresetWindowKey, false);
}
} // namespace x58316_ui
