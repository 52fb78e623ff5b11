#pragma once

#include "platform/DesktopChooserAnswer.h"
#include "platform/DesktopChooserProgram.h"

#include <functional>
#include <optional>

namespace platform
{
// Shows the desktop's own file chooser (zenity, kdialog; see
// findDesktopChooserProgram) starting in the user's home folder, and gives
// its answer; nothing when the desktop has neither program, for the caller
// to show a chooser of its own. request.startFolder is filled in here.
//
// The program is looked for, started (with an argument vector, no shell) and
// read on a thread of its own; the message loop runs meanwhile, as in the
// framework's modal loops, so nothing here waits on the file system or on
// the program. Neither the working folder nor the environment of this
// process changes. When the message loop is asked to quit meanwhile, the
// program is ended and the answer is a cancel; when this process ends in any
// other way, a signal, a crash, the system ends the program with it. Its
// window is made transient for request.parentWindow once it shows (zenity's
// file chooser does not take the window it is given), and windowShown is
// told of it then, and told 0 once it is no longer shown (and of the next
// one the program shows). The framework's input is handled meanwhile
// (platform/WindowSystemEventPump), so that a click or key on a blocked
// window is answered at once.
// Message thread only.
std::optional<DesktopChooserAnswer> runDesktopFileChooser(DesktopChooserRequest request,
                                                          const std::function<void(unsigned long window)>& windowShown = {});
} // namespace platform
