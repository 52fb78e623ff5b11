#pragma once

namespace testsupport
{
// Deletes every service of the application that exists, newest first, as
// the framework does at shut-down, so that a test can start the application's
// services again in the same process (the preferences store writes its file
// on the way). Message thread only.
void deleteApplicationServices();

// deleteApplicationServices, and the preferences folder with them: the next
// start of the services is a first run.
void forgetApplicationServicesAndPreferences();

// A first run's services as start-up makes them before the main window: after
// forgetApplicationServicesAndPreferences, the language and the typefaces and
// then the start-up sequence.
void startApplicationServicesAfresh();
} // namespace testsupport
