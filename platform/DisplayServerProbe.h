#pragma once

namespace platform
{
// Whether a display server answers at all, asked before the X library
// connects: the library waits for the server's first answer without a
// bound, so a server that accepts connections and then never writes (a
// frozen server, a stalled forwarding) would hold the program for good.
enum class DisplayServerAnswer
{
    answered,    // it answered the connection set-up, or closed the connection
    unreachable, // no connection could be made: the X library's attempt fails at once too
    silent       // nothing within the time given
};

// Connects to the display named as the X library does (a protocol prefix,
// a host or none, the display number: the local socket, abstract and then
// in /tmp/.X11-unix, or TCP port 6000 + number), sends the connection
// set-up with the authorisation XAUTHORITY holds for it, and waits at most
// timeoutMs in all (name look-up aside) for the server's first bytes. No
// thread, no child process, no signal: any thread may call it.
DisplayServerAnswer probeDisplayServer(const char* displayName, int timeoutMs);
} // namespace platform
