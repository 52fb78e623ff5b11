#pragma once

#include <string>
#include <vector>

namespace testsupport
{
// A display number that no display server uses, held for the test: its lock
// file names this process, as a display server's does, so no server started
// meanwhile takes the number. Given back when this goes.
class ReservedDisplayNumber
{
public:
    ReservedDisplayNumber();
    ~ReservedDisplayNumber();
    ReservedDisplayNumber(const ReservedDisplayNumber&) = delete;
    ReservedDisplayNumber& operator=(const ReservedDisplayNumber&) = delete;

    // False when every number tried is in use.
    bool isReserved() const noexcept { return number >= 0; }
    int getNumber() const noexcept { return number; }
    // As DISPLAY names it (":412").
    std::string getName() const { return ":" + std::to_string(number); }
    // Its local socket file, and the name of its abstract socket without the
    // leading NUL.
    std::string getSocketPath() const { return "/tmp/.X11-unix/X" + std::to_string(number); }

private:
    int number = -1;
    std::string lockPath;
};

// A display server that takes every connection and never writes a byte, as
// a frozen server or a stalled forwarding does. Its socket is the display's
// socket file; the connections stay open until this goes.
class SilentDisplay
{
public:
    SilentDisplay();
    ~SilentDisplay();
    SilentDisplay(const SilentDisplay&) = delete;
    SilentDisplay& operator=(const SilentDisplay&) = delete;

    bool isListening() const noexcept { return listening >= 0; }
    // As DISPLAY names it.
    std::string getName() const { return number.getName(); }

    // Waits until a client has connected since the last call; false when
    // none did within timeoutMs.
    bool waitForConnection(int timeoutMs);

    // From now on the display is the working local display named (":5"),
    // as a stalled forwarding that recovers: a new connection reaches that
    // display's server, and the connections held are closed. False when it
    // cannot be done.
    bool recoverTo(const std::string& workingDisplay);

private:
    ReservedDisplayNumber number;
    int listening = -1;
    bool madeSocketFile = false;
    std::vector<int> connections;
};
} // namespace testsupport
