#pragma once

namespace testsupport
{
// Deletes every service of the application that exists, newest first, as
// the framework does at shut-down, so that a test can start the application's
// services again in the same process (the preferences store writes its file
// on the way). Message thread only.
void deleteApplicationServices();
} // namespace testsupport
