#pragma once

#include <sys/types.h>

#include "platform/SingleInstanceAddress.h"

namespace testsupport
{
// Another user's process (nobody's) listening at an address, as a hostile
// neighbour who took it first: it accepts one connection within waitMs and
// counts the bytes that reach it. Another user exists for a test only when it
// runs as root; isListening is false otherwise.
class ForeignUserListener
{
public:
    ForeignUserListener(const platform::SingleInstanceAddress& address, int waitMs);
    ~ForeignUserListener();

    bool isListening() const noexcept { return listening; }

    // Waits for the process to end; the bytes it received, or -1 when it
    // did not say.
    long bytesReceived();

private:
    pid_t process = -1;
    int report = -1;
    bool listening = false;
};
} // namespace testsupport
