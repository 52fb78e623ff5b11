// How long the application takes from its launch to its main window on the
// screen, to that window's content drawn, and to the library received from
// the simulated instrument, beside
// a bare window application built from the same framework. Whole processes,
// runs of the two interleaved, medians reported.
//
// Run it alone under a bare X server (no window manager), for example:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bin/szo_startup_bench 21
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Launch
{
    std::optional<double> windowMappedMs;    // the process's first window that stays mapped
    std::optional<double> windowDrawnMs;     // that window's sample point drawn as the program draws it
    std::optional<double> libraryReceivedMs; // the next window (the receive's progress) gone again
};

// Where a window is first seen drawn: a point of the window and what the
// program draws there. The bare window fills itself with light grey; the
// application's main window shows that colour as soon as it is mapped (the
// display server fills it), but the content's header at the point is darker.
struct DrawnSample
{
    int x = 0, y = 0;
    bool (*isDrawn)(unsigned long pixel) = nullptr;
};

constexpr unsigned long lightGrey = 0xd3d3d3;

const DrawnSample bareWindowDrawn { 420, 350, [](unsigned long pixel) { return (pixel & 0xffffff) == lightGrey; } };
// Left of the logo in the header, below the 20-pixel menu bar: neither the
// window's background nor the black of the empty screen beneath.
const DrawnSample mainWindowDrawn { 8, 40, [](unsigned long pixel) {
                                       const auto rgb = pixel & 0xffffff;
                                       return rgb != lightGrey && rgb != 0;
                                   } };

std::optional<unsigned long> pixelAt(Display* display, Window window, int x, int y)
{
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return std::nullopt;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
}

long processOf(Display* display, Window window)
{
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &remaining,
                           &data)
            == Success
        && data != nullptr && count == 1 && format == 32)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data != nullptr)
        XFree(data);
    return pid;
}

pid_t spawn(const std::string& program, const std::vector<std::string>& environment)
{
    std::vector<char*> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
        variables.push_back(*variable);
    for (const auto& variable : environment)
        variables.push_back(const_cast<char*>(variable.c_str()));
    variables.push_back(nullptr);
    char* arguments[] = { const_cast<char*>(program.c_str()), nullptr };
    pid_t child = 0;
    return posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, variables.data()) == 0 ? child : -1;
}

// Starts the program and watches the top-level windows of the screen until
// what is asked for has happened or the time is up; then ends the process.
Launch measure(Display* display, const std::string& program, const std::vector<std::string>& environment,
               const DrawnSample& drawn, bool waitForLibrary, double timeoutMs = 30000)
{
    Launch launch;
    XSync(display, True); // events of earlier runs are dropped
    const auto start = Clock::now();
    const pid_t child = spawn(program, environment);
    if (child < 0)
        return launch;

    Window mainWindow = 0, progressWindow = 0;
    const int connection = ConnectionNumber(display);
    while (millisecondsSince(start) < timeoutMs)
    {
        // Looked at every millisecond from the map until it is drawn.
        if (mainWindow != 0 && !launch.windowDrawnMs)
        {
            const auto pixel = pixelAt(display, mainWindow, drawn.x, drawn.y);
            if (pixel && drawn.isDrawn(*pixel))
            {
                launch.windowDrawnMs = millisecondsSince(start);
                if (!waitForLibrary)
                    break;
            }
        }
        if (XPending(display) == 0)
        {
            pollfd ready { connection, POLLIN, 0 };
            poll(&ready, 1, mainWindow != 0 && !launch.windowDrawnMs ? 1 : 20);
            if (XPending(display) == 0)
                continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        const double at = millisecondsSince(start);
        if (event.type == MapNotify && processOf(display, event.xmap.window) == child)
        {
            if (mainWindow == 0)
            {
                mainWindow = event.xmap.window;
                launch.windowMappedMs = at;
            }
            else if (progressWindow == 0 && event.xmap.window != mainWindow)
                progressWindow = event.xmap.window;
        }
        const Window gone = event.type == UnmapNotify     ? event.xunmap.window
                            : event.type == DestroyNotify ? event.xdestroywindow.window
                                                          : 0;
        if (progressWindow != 0 && gone == progressWindow)
        {
            launch.libraryReceivedMs = at;
            break;
        }
        // A window made again: the one that stays counts.
        if (gone != 0 && gone == mainWindow && progressWindow == 0)
        {
            mainWindow = 0;
            launch.windowMappedMs.reset();
            launch.windowDrawnMs.reset();
        }
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return launch;
}

// A window may be gone before its properties are read: that is no error here.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
} // namespace

int main(int argc, char* argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        std::fprintf(stderr, "No X display: run it under xvfb-run.\n");
        return 1;
    }
    XSetErrorHandler(&ignoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    // A home of its own: the application's first run is measured once and
    // not counted; the later runs find their preferences written.
    char home[] = "/tmp/szo-startup-bench-XXXXXX";
    if (mkdtemp(home) == nullptr)
        return 1;
    const std::vector<std::string> environment { std::string("HOME=") + home,
                                                 std::string("XDG_CONFIG_HOME=") + home + "/.config",
                                                 "SZO_SIMULATED_INSTRUMENT=1" };

    measure(display, SZO_BARE_WINDOW_PATH, environment, bareWindowDrawn, false);
    measure(display, SZO_APPLICATION_PATH, environment, mainWindowDrawn, true);

    std::vector<double> bareMapped, bareDrawn, mapped, drawn, received;
    int failures = 0;
    for (int run = 0; run < runs; ++run)
    {
        const auto bare = measure(display, SZO_BARE_WINDOW_PATH, environment, bareWindowDrawn, false);
        const auto application = measure(display, SZO_APPLICATION_PATH, environment, mainWindowDrawn, true);
        if (!bare.windowMappedMs || !bare.windowDrawnMs || !application.windowMappedMs
            || !application.windowDrawnMs || !application.libraryReceivedMs)
        {
            ++failures;
            continue;
        }
        bareMapped.push_back(*bare.windowMappedMs);
        bareDrawn.push_back(*bare.windowDrawnMs);
        mapped.push_back(*application.windowMappedMs);
        drawn.push_back(*application.windowDrawnMs);
        received.push_back(*application.libraryReceivedMs);
    }

    const double bare = median(bareMapped), window = median(mapped), library = median(received);
    const double bareContent = median(bareDrawn), content = median(drawn);
    std::printf("runs: %zu interleaved pairs (%d failed)\n", mapped.size(), failures);
    std::printf("bare window mapped:           %8.1f ms (median)\n", bare);
    std::printf("bare window drawn:            %8.1f ms (median)\n", bareContent);
    std::printf("main window mapped:           %8.1f ms (median), %.2f x the bare window\n", window,
                bare > 0 ? window / bare : 0.0);
    std::printf("main window content drawn:    %8.1f ms (median), %.2f x the bare window drawn\n", content,
                bareContent > 0 ? content / bareContent : 0.0);
    std::printf("library received (simulated): %8.1f ms (median), %.2f x (bare window + 300 ms of scan waits)\n",
                library, library / (bare + 300.0));
    XCloseDisplay(display);
    std::system((std::string("rm -rf ") + home).c_str());
    return failures == runs ? 1 : 0;
}
