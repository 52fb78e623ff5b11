#include "ui/presetwindow/PresetWindowManager.h"

#include "preferences/PreferencesData.h"
#include "ui/BundleImage.h"
#include "ui/CDWXResource.h"
#include "ui/presetwindow/PresetListComponent.h"
#include "ui/presetwindow/PresetWindowPlacement.h"
#include "ui/WindowIcon.h"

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

    // Every setting of the window before it is added to the desktop, so that
    // its native window is made once: the framework makes it again when the
    // title bar or the resizing mode changes, and shows each one it makes
    // again at once, before it is placed (a close request for one of those
    // would be lost with it).
    auto newWindow = std::make_unique<PresetWindow>(CDWXResource::getString("PresetWindowTitle"));
    // The native title bar first, so that fitting the content gives the
    // content's own size and not that less the framework's title bar.
    newWindow->setUsingNativeTitleBar(true);
    newWindow->setContentOwned(new PresetListComponent(), true);
    newWindow->setResizable(true, false);

    const auto placement = PresetWindowPlacement::fromPreferences(newWindow->getWidth(), newWindow->getHeight());
    // The same limits on every run, the first included, so the window never
    // gets smaller than the size it would be opened with next time.
    newWindow->windowPlace.setContentLimits({ PresetWindowPlacement::minimumSize, PresetWindowPlacement::minimumSize,
                                              unlimitedSize, unlimitedSize });
    if (placement.centred)
        newWindow->centreWithSize(placement.bounds.getWidth(), placement.bounds.getHeight());
    else
        newWindow->windowPlace.place(placement.bounds);

    const auto icon = ui::loadBundleImage(ui::presetWindowIconImageName);
    newWindow->setIcon(icon);
    auto& shown = *newWindow;
    newWindow->windowPlace.show([&shown, &icon](juce::ComponentPeer&) { ui::showIconToWindowManager(shown, icon); });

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
