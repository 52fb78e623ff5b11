/*
 * Starts a private Xvfb display and, unless none is wanted, the same window manager found running
 * on the test's display, both as processes that end with the test. The constructor first learns
 * which window manager to copy, then starts Xvfb and reads the display number it chooses through a
 * pipe. It then starts the window manager with DISPLAY set to that display and polls until it
 * announces itself on the new root. Each failure stops the chain and leaves a reason in problem,
 * so ready is true only when every step succeeded.
 */
#include "support/SecondDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <unistd.h>

namespace testsupport
{
namespace
{
// Used both as the poll timeout for each character Xvfb writes and as the deadline for the window
// manager to appear.
constexpr int startTimeoutMs = 20000;

// The name the running window manager gives its check window
// (_NET_SUPPORTING_WM_CHECK, _NET_WM_NAME); nothing without one.
std::optional<std::string> windowManagerName(::Display* display)
{
    const auto readProperty = [display](::Window window, const char* name, ::Atom type) {
        ::Atom actualType = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        std::optional<std::string> value;
        if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type,
                               &actualType, &format, &items, &remaining, &data)
                == Success
            && data != nullptr && actualType == type)
            value = std::string(reinterpret_cast<const char*>(data), items * (format == 32 ? sizeof(long) : 1));
        if (data != nullptr)
            XFree(data);
        return value;
    };
    const auto check = readProperty(DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (!check || check->size() != sizeof(long))
        return std::nullopt;
    const auto window = (::Window) *reinterpret_cast<const long*>(check->data());
    // The check window may be stale or gone, so errors while reading its name are swallowed. XSync
    // before restoring the handler makes any such error arrive while it is still swallowed.
    const auto previous = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    auto name = readProperty(window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False));
    XSync(display, False);
    XSetErrorHandler(previous);
    // A check window without a readable name gives an empty string rather than nothing, so it
    // still counts as a running window manager.
    return name.value_or(std::string());
}

// How to start the window manager that runs on the test's display.
std::vector<std::string> commandLineOfTheTestDisplaysWindowManager(juce::String& problem)
{
    ::Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        problem = "no display";
        return {};
    }
    const auto name = windowManagerName(display);
    XCloseDisplay(display);
    if (!name)
        problem = "no window manager runs on the test's display";
    else if (*name == "Openbox")
        return { "openbox", "--sm-disable" };
#ifdef SZO_LATE_PLACING_WINDOW_MANAGER
    else if (*name == "szo_late_placing_window_manager")
        return { SZO_LATE_PLACING_WINDOW_MANAGER };
#endif
    else
        problem = juce::String("the window manager \"") + juce::String::fromUTF8(name->c_str())
                  + "\" cannot be started on another display";
    return {};
}

// This process's environment, with DISPLAY naming the display given, or
// without DISPLAY.
std::vector<std::string> environmentWithDisplay(const std::string& display = {})
{
    std::vector<std::string> environment;
    // Every DISPLAY entry is dropped, since rfind at position 0 matches only the prefix, so a
    // child sees only the display named here, if any.
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (std::string(*variable).rfind("DISPLAY=", 0) != 0)
            environment.push_back(*variable);
    if (!display.empty())
        environment.push_back("DISPLAY=" + display);
    return environment;
}

// Started so that it ends with the test; SIGTERM first, so that a display
// server removes its socket and lock file.
std::unique_ptr<OwnedProcess> start(const std::vector<std::string>& commandLine,
                                    const std::vector<std::string>& environment,
                                    std::vector<std::pair<int, int>> descriptors = {})
{
    OwnedProcess::Start start;
    start.commandLine = commandLine;
    start.environment = environment;
    start.descriptors = std::move(descriptors);
    start.endSignal = SIGTERM;
    auto process = std::make_unique<OwnedProcess>(start);
    if (!process->hasStarted())
        process.reset();
    return process;
}
} // namespace

SecondDisplay::SecondDisplay(int screenWidth, int screenHeight, WindowManager windowManagerWanted)
{
    if (windowManagerWanted == WindowManager::none)
    {
        ready = startServer(screenWidth, screenHeight);
        return;
    }
    // The window manager is chosen before Xvfb starts; when there is no usable one, problem is
    // already set and no server is started.
    const auto windowManagerCommandLine = commandLineOfTheTestDisplaysWindowManager(problem);
    if (windowManagerCommandLine.empty())
        return;
    ready = startServer(screenWidth, screenHeight) && startWindowManager(windowManagerCommandLine);
}

SecondDisplay::~SecondDisplay()
{
    // The window manager before its server.
    windowManager.reset();
    server.reset();
}

void SecondDisplay::endServer()
{
    server.reset();
}

bool SecondDisplay::startServer(int screenWidth, int screenHeight)
{
    // The server picks a free display number and writes it to the pipe.
    int numberPipe[2] = { -1, -1 };
    if (::pipe2(numberPipe, O_CLOEXEC) != 0)
    {
        problem = "no pipe";
        return false;
    }
    const auto screen = std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24";
    // Xvfb gets no DISPLAY and writes its chosen number to descriptor 3, the pipe's write end in
    // the child. The parent's copy is closed so that the read sees end of file if Xvfb exits.
    server = start({ "Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp" }, environmentWithDisplay(),
                   { { numberPipe[1], 3 } });
    ::close(numberPipe[1]);
    std::string number;
    for (bool done = false; server != nullptr && !done;)
    {
        pollfd readable { numberPipe[0], POLLIN, 0 };
        char digit = 0;
        // Characters are read one at a time until a newline, a silence of startTimeoutMs, end of
        // file or an error: Xvfb writing 7 and a newline gives the name :7.
        done = ::poll(&readable, 1, startTimeoutMs) <= 0 || ::read(numberPipe[0], &digit, 1) != 1 || digit == '\n';
        if (!done)
            number += digit;
    }
    ::close(numberPipe[0]);
    if (number.empty())
    {
        problem = "Xvfb did not start";
        return false;
    }
    name = ":" + number;
    return true;
}

bool SecondDisplay::startWindowManager(const std::vector<std::string>& commandLine)
{
    const auto environment = environmentWithDisplay(name);
    ::Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr)
    {
        problem = "the new display cannot be opened";
        return false;
    }
    // A window manager manages windows once it names itself on the root. On a
    // busy machine one may fail to open a display just made and end: it is
    // started again then, a few times.
    bool running = false;
    int starts = 0;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) startTimeoutMs;
    while (!running && juce::Time::getMillisecondCounter() < deadline)
    {
        if (windowManager == nullptr || !windowManager->isRunning())
        {
            // At most five starts: the sixth time the process is found not running, the loop gives
            // up before the deadline.
            if (starts++ == 5)
                break;
            windowManager = start(commandLine, environment);
        }
        // Counts as running once the root's check property names a window; until then the loop
        // polls every 20 ms.
        running = windowManagerName(display).has_value();
        if (!running)
            juce::Thread::sleep(20);
    }
    XCloseDisplay(display);
    if (!running)
        problem = "the window manager did not start on the new display";
    return running;
}
} // namespace testsupport
