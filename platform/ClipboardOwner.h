#pragma once

namespace platform
{
// Who owns the system clipboard (on X11 the CLIPBOARD selection).
enum class ClipboardOwner
{
    nobody,          // no program owns it (the last owner quit without a clipboard manager)
    thisApplication, // the framework's clipboard window of this process
    anotherProgram,  // any other window, whatever it offers
};

// Asks the display server who owns the clipboard now: a round trip on a
// connection of our own, opened on first use and kept. Without a display
// server the clipboard has no owner. Message thread only.
ClipboardOwner getClipboardOwner();
} // namespace platform
