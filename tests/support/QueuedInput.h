#pragma once

namespace testsupport
{
// Reads what the display server has sent the application so far into the
// client library's queue by a round trip on the framework's connection, as
// the framework's own round trips do on the way (a paint waiting for its
// image), and leaves it there unhandled. The framework looks for events only
// when its connection becomes readable, which it no longer does for events
// read this way: they are handled only if something hands them over.
void readSentInputIntoQueue();
} // namespace testsupport
