#include "ui/MainWindowManager.h"

#include "ui/MainAppWindow.h"

namespace x58316_ui
{
MainWindowManager::~MainWindowManager()
{
    deleteWindow();
}

void MainWindowManager::createWindow()
{
    if (window != nullptr)
        return;
    if (eventPump == nullptr)
        eventPump = std::make_unique<platform::WindowSystemEventPump>();
    window = std::make_unique<MainAppWindow>();
    window->setLookAndFeel(&lookAndFeel);
    window->setVisible(true);
}

void MainWindowManager::deleteWindow()
{
    if (window != nullptr)
        window->setLookAndFeel(nullptr);
    window.reset();
}
} // namespace x58316_ui
