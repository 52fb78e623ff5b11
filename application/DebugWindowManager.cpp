/*
 * Keeps at most one debug window, created on request and destroyed by the async update that its
 * close button triggers.
 */
#include "application/DebugWindowManager.h"

#include "application/DebugWindow.h"

namespace x58316_debug
{
DebugWindowManager::DebugWindowManager() = default;

DebugWindowManager::~DebugWindowManager()
{
    // Stops a close request that is still pending from firing on the destroyed manager.
    cancelPendingUpdate();
    window.reset();
}

void DebugWindowManager::openWindow()
{
    if (window != nullptr)
        return;
    window = std::make_unique<DebugWindow>();
}

void DebugWindowManager::handleAsyncUpdate()
{
    window.reset();
}
} // namespace x58316_debug
