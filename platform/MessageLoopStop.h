#pragma once

namespace platform
{
// Ends the framework's message loop, so that the application shuts down, and
// makes sure the loop sees it at once, whatever called this. Message thread
// only.
//
// The framework's loop on Linux looks at its stop request only after a pass
// that handled an event. A pass knows whether it handled one from a list it
// shares with every pass nested inside it, and a modal dialog (the
// unsaved-changes question) runs such nested passes: when the outer pass goes
// on after the dialog, the list holds what the last nested pass found, often
// nothing. If the stop request is handled in that same outer pass (it is, when
// it is asked for from a menu command, which runs as a posted message) the
// pass counts as empty, and the loop sleeps until the next event from the
// display server, the next mouse move. Here, once the stop is posted, a
// descriptor the loop watches stays readable, so every later pass handles an
// event and the loop ends in the next one.
void stopMessageLoop();
} // namespace platform
