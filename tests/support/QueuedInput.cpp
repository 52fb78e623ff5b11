/*
 * Makes one locked round trip on the framework's display connection, or does nothing without a
 * display.
 */
#include "platform/FrameworkX11Window.h"

#include "support/QueuedInput.h"

namespace testsupport
{
void readSentInputIntoQueue()
{
    if (auto* display = platform::frameworkDisplay())
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XSync(display, False);
    }
}
} // namespace testsupport
