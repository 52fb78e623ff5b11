#include "platform/MessageLoopStop.h"

#include <juce_events/juce_events.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace platform
{
namespace
{
// A descriptor in the framework's loop that is made readable once and never
// read: the loop's poll then returns at once for as long as the loop runs.
class LoopWaker
{
public:
    LoopWaker() : descriptor(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        if (descriptor >= 0)
            juce::LinuxEventLoop::registerFdCallback(descriptor, [](int) {});
    }

    ~LoopWaker()
    {
        if (descriptor < 0)
            return;
        // After the framework's shut-down its loop is gone and this does
        // nothing.
        juce::LinuxEventLoop::unregisterFdCallback(descriptor);
        ::close(descriptor);
    }

    void wake() const
    {
        if (descriptor < 0)
            return;
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(descriptor, &one, sizeof one);
    }

    LoopWaker(const LoopWaker&) = delete;
    LoopWaker& operator=(const LoopWaker&) = delete;

private:
    const int descriptor;
};
} // namespace

void stopMessageLoop()
{
    juce::MessageManager::getInstance()->stopDispatchLoop();
    // The stop is posted first: the loop ends once it has handled it, and
    // until then every pass counts as having handled an event.
    static const LoopWaker waker;
    waker.wake();
}
} // namespace platform
