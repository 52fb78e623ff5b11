/*
 * Keeps one process-wide scale for every protocol wait, held in an atomic so a test can change it
 * while other threads read it.
 */
#include "midi/ProtocolTimeout.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace midi
{
namespace
{
std::atomic<double> timeoutScale { 1.0 };
}

int protocolTimeout(int milliseconds)
{
    const double scale = timeoutScale.load();
    if (scale == 1.0)
        return milliseconds;
    // Example: 5000 ms at scale 0.01 gives 50; 30 ms at 0.01 rounds to 0 and is raised to 1.
    return std::max(1, (int) std::lround(milliseconds * scale));
}

void setProtocolTimeoutScaleForTesting(double factor)
{
    timeoutScale.store(factor > 0.0 ? factor : 1.0);
}
} // namespace midi
