/*
 * Starts the application as a child process, optionally through a wrapper command, with its output
 * captured, and finds the titles of its visible X11 windows. Both stdout and stderr go to one
 * anonymous temporary file that getOutput reads back while the child may still be writing.
 * windowTitlesOf opens its own display connection for each call and closes it before returning.
 */
#include "support/LaunchedApplication.h"
#include "support/WindowProcess.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport
{
LaunchedApplication::LaunchedApplication(const std::vector<std::string>& arguments, const std::string& workingFolder,
                                         const std::map<std::string, const char*>& environment,
                                         const std::vector<std::string>& startedThrough)
{
    // The file has no name from the start, so that nothing is left behind
    // even when the test process is killed.
    char pattern[] = "/tmp/szo-launch-output-XXXXXX";
    // O_CLOEXEC keeps the file out of processes started by other means; it reaches the application
    // only through the descriptor mapping below.
    output = ::mkostemp(pattern, O_CLOEXEC);
    if (output < 0)
        return;
    ::unlink(pattern);

    OwnedProcess::Start start;
    start.commandLine = startedThrough;
    // startedThrough comes before the application path, so a wrapper command runs the application
    // with the given arguments after it.
    start.commandLine.push_back(SZO_APPLICATION_PATH);
    start.commandLine.insert(start.commandLine.end(), arguments.begin(), arguments.end());
    std::vector<std::pair<std::string, std::optional<std::string>>> changes;
    for (const auto& [name, value] : environment)
        changes.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    start.environment = environmentWith(changes);
    start.workingFolder = workingFolder;
    start.descriptors = { { output, STDOUT_FILENO }, { output, STDERR_FILENO } };
    process = std::make_unique<OwnedProcess>(start);
}

LaunchedApplication::~LaunchedApplication()
{
    process.reset();
    if (output >= 0)
        ::close(output);
}

bool LaunchedApplication::isRunning()
{
    return process != nullptr && process->isRunning();
}

std::optional<int> LaunchedApplication::waitForExit(int timeoutMs)
{
    if (process == nullptr)
        return std::nullopt;
    process->waitForEnd(timeoutMs);
    return process->getExitStatus();
}

std::string LaunchedApplication::getOutput() const
{
    std::string text;
    char buffer[4096];
    // pread reads from offset text.size() and does not use or move the file position that the
    // child's writes share, so each call reads everything written so far from the start.
    for (ssize_t got; output >= 0 && (got = ::pread(output, buffer, sizeof buffer, (off_t) text.size())) > 0;)
        text.append(buffer, (size_t) got);
    return text;
}

namespace
{
// A window may be gone before its properties are read: that is no error here.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// A property's bytes when it has the format asked for (8 for the title,
// which the framework gives as UTF8_STRING).
std::optional<std::string> propertyOf(Display* display, Window window, Atom name, int expectedFormat)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::optional<std::string> value;
    if (XGetWindowProperty(display, window, name, 0, 65536, False, AnyPropertyType, &type, &format, &count, &remaining,
                           &data)
            == Success
        && data != nullptr && type != None && format == expectedFormat)
        value = std::string(reinterpret_cast<const char*>(data), count * (format == 32 ? sizeof(long) : 1));
    if (data != nullptr)
        XFree(data);
    return value;
}
} // namespace

std::vector<std::string> windowTitlesOf(pid_t process)
{
    std::vector<std::string> titles;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return titles;
    // Restored only after XSync, so errors for windows that vanished during the walk still reach
    // the ignoring handler.
    auto* previousHandler = XSetErrorHandler(&ignoreErrors);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);

    // Top-level windows, and under a window manager the windows in its frames.
    std::function<void(Window, int)> visit = [&](Window parent, int depth) {
        Window root = 0, parentOfParent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count) == 0)
            return;
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes {};
            if (processOfWindow(display, children[i], pidAtom) == (long) process
                && XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
            {
                auto title = propertyOf(display, children[i], nameAtom, 8);
                if (!title)
                    title = propertyOf(display, children[i], XA_WM_NAME, 8);
                // A viewable window with neither title property still counts, as an empty title.
                titles.push_back(title.value_or(std::string()));
            }
            else if (depth == 0)
            {
                visit(children[i], 1);
            }
        }
        if (children != nullptr)
            XFree(children);
    };
    visit(DefaultRootWindow(display), 0);

    XSync(display, False);
    XSetErrorHandler(previousHandler);
    XCloseDisplay(display);
    return titles;
}
} // namespace testsupport
