#pragma once

#include <juce_core/juce_core.h>

namespace x58316_application
{
class ApplicationStartupProcess;

// Start-up after the application object exists: language and fonts, the
// services, the main window with the instrument's ports, the command line's
// file, the preset window when it was open at the last shut-down, and the
// instrument scan (or, in manual port mode, the completion at once).
void initialiseApplication(ApplicationStartupProcess& startupProcess, const juce::StringArray& arguments);

// Whether the application may end now: brings the main window to the front
// and asks about unsaved changes. Message thread only.
bool mayQuit();

// Closes the instrument's ports and deletes the main window, which stores
// its place; the services go afterwards with the framework's shut-down.
void shutdownApplication();

// Brings the main window to the front with the keyboard focus, if there is one.
void bringMainWindowToFront();
} // namespace x58316_application
