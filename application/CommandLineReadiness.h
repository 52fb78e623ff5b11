#pragma once

#include "platform/SingleInstanceChannel.h"

namespace x58316_application
{
// Whether this instance takes a later launch's command line now. Once the
// message loop has been told to stop, the instance is ending, even if a
// dialog is still open: closing it would not help the launch. Otherwise a
// command line is dropped while a dialog is open. Message thread only.
platform::SingleInstanceChannel::Readiness commandLineReadiness();
} // namespace x58316_application
