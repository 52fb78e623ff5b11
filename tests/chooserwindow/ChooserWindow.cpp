// A stand-in for the window of a desktop's file chooser program, for the
// tests: run in place of the program (the stand-in chooser execs it), it
// shows a window of its own process, waits until that window is made
// transient for another, and then answers.
//
//   szo_chooser_window ANSWER REPORT [--impostor-first] [--again] [--withdraw N] [--until FILE] [--keys FILE]
//
// ANSWER: a file whose bytes are printed as the answer (nothing when it is
// missing). REPORT: written once the window is transient (or 15 s passed) and
// again before the answer, "window owner impostor impostorOwner" as decimal
// numbers: the window shown, the window it was made
// transient for (0 when it never was within 15 s), and the same of the
// impostor. --impostor-first: before its own window, another process of its
// own shows a window claiming this process's number (_NET_WM_PID), as any
// client can. --again: once its window is transient (or 15 s passed), it
// destroys it and shows another, as a chooser does that asks a question
// in a window of its own; the report is of that one. --withdraw N: N times,
// once its window is transient (or 15 s passed), it withdraws that window
// (unmaps it, keeping it), gives the window it belongs to the focus and
// presses a key there at once ("a", then "b" and so on), all in one go, as
// a window manager hands the
// focus back when a chooser's window goes and a user types on; then it shows
// another window, which the report is of. --until FILE: answers
// only once FILE exists (30 s at most). --keys FILE: while it waits, the
// name of each key pressed on its window (its keysym's, as "a" or "Return")
// is added to FILE, a line each, the file written anew whole each time;
// "a withdrawn" for the key of a round of --withdraw that reached the window
// withdrawn in that round.
// Both processes end with the one that started this.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace
{
void pause50ms()
{
    const timespec wait { 0, 50 * 1000 * 1000 };
    nanosleep(&wait, nullptr);
}

// A shown window that says it belongs to process; 0 when none could be made.
Window showWindow(Display* display, const char* title, long process)
{
    const auto window = XCreateSimpleWindow(display, DefaultRootWindow(display), 300, 200, 320, 240, 0, 0,
                                            WhitePixel(display, DefaultScreen(display)));
    XStoreName(display, window, title);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&process), 1);
    // It takes the keyboard focus when a window manager gives it.
    XWMHints hints {};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(display, window, &hints);
    XSelectInput(display, window, StructureNotifyMask | KeyPressMask);
    XMapWindow(display, window);
    XEvent event {};
    do
        XWindowEvent(display, window, StructureNotifyMask, &event);
    while (event.type != MapNotify);
    return window;
}

Window ownerOf(Display* display, Window window)
{
    Window owner = 0;
    return XGetTransientForHint(display, window, &owner) != 0 ? owner : 0;
}

bool exists(const char* path)
{
    struct stat status {};
    return ::stat(path, &status) == 0;
}

void writeWhole(const std::string& path, const std::string& text)
{
    if (FILE* file = std::fopen((path + ".new").c_str(), "w"))
    {
        std::fputs(text.c_str(), file);
        std::fclose(file);
        std::rename((path + ".new").c_str(), path.c_str());
    }
}

// The key pressed in a round of --withdraw: "a", "b", and so on.
std::string roundKey(int round)
{
    return std::string(1, char('a' + round % 26));
}

// Notes the keys pressed on its windows that the display has sent so far.
void readKeys(Display* display, const std::vector<Window>& withdrawn, const char* keysFile, std::string& keys)
{
    bool added = false;
    XEvent event {};
    while (XCheckMaskEvent(display, KeyPressMask, &event))
    {
        const auto symbol = XLookupKeysym(&event.xkey, 0);
        const char* name = symbol != NoSymbol ? XKeysymToString(symbol) : nullptr;
        // The key of a round (its letter) handed to the window withdrawn in
        // that same round, before it: aimed at a window already gone. A key
        // of an earlier round, read late, may have been handed to a window
        // while it was still shown.
        const auto place = std::find(withdrawn.begin(), withdrawn.end(), event.xkey.window);
        const bool toAWithdrawnWindow = place != withdrawn.end() && name != nullptr
                                        && std::string(name) == roundKey(int(place - withdrawn.begin()));
        keys += std::string(name != nullptr ? name : "?") + (toAWithdrawnWindow ? " withdrawn" : "") + "\n";
        added = true;
    }
    if (added && keysFile != nullptr)
        writeWhole(keysFile, keys);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    bool impostorFirst = false;
    bool again = false;
    const char* until = nullptr;
    const char* keysFile = nullptr;
    int withdrawals = 0;
    for (int index = 3; index < argc; ++index)
        if (std::strcmp(argv[index], "--impostor-first") == 0)
            impostorFirst = true;
        else if (std::strcmp(argv[index], "--again") == 0)
            again = true;
        else if (std::strcmp(argv[index], "--until") == 0 && index + 1 < argc)
            until = argv[++index];
        else if (std::strcmp(argv[index], "--withdraw") == 0 && index + 1 < argc)
            withdrawals = std::atoi(argv[++index]);
        else if (std::strcmp(argv[index], "--keys") == 0 && index + 1 < argc)
            keysFile = argv[++index];
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);

    int shown[2] { -1, -1 };
    Window impostor = 0;
    if (impostorFirst)
    {
        if (::pipe(shown) != 0)
            return 1;
        const auto claimed = (long) ::getpid();
        if (::fork() == 0)
        {
            // The answer is the other process's to give.
            const int nowhere = ::open("/dev/null", O_WRONLY);
            ::dup2(nowhere, STDOUT_FILENO);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            Display* display = XOpenDisplay(nullptr);
            if (display == nullptr)
                ::_exit(1);
            const auto window = showWindow(display, "impostor", claimed);
            (void) !::write(shown[1], &window, sizeof window);
            for (;;)
                ::pause();
        }
        if (::read(shown[0], &impostor, sizeof impostor) != (ssize_t) sizeof impostor)
            return 1;
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 1;
    auto window = showWindow(display, "chooser", (long) ::getpid());
    Window owner = 0;
    std::string keys;
    std::vector<Window> withdrawn;
    const auto waitUntilTransient = [&] {
        for (int look = 0; look < 300 && (owner = ownerOf(display, window)) == 0; ++look)
        {
            readKeys(display, withdrawn, keysFile, keys);
            pause50ms();
        }
    };
    waitUntilTransient();
    if (again)
    {
        XDestroyWindow(display, window);
        window = showWindow(display, "question", (long) ::getpid());
        waitUntilTransient();
    }
    for (int round = 0; round < withdrawals; ++round)
    {
        const auto key = XKeysymToKeycode(display, XStringToKeysym(roundKey(round).c_str()));
        // A key handed to the window while it was shown (a key of the round
        // before, read late) is no key to a withdrawn window.
        XSync(display, False);
        readKeys(display, withdrawn, keysFile, keys);
        withdrawn.push_back(window);
        XWithdrawWindow(display, window, DefaultScreen(display));
        if (owner != 0)
            XSetInputFocus(display, owner, RevertToParent, CurrentTime);
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        XSync(display, False);
        window = showWindow(display, "chooser", (long) ::getpid());
        waitUntilTransient();
    }
    const std::string reportPath = argv[2];
    const auto writeReport = [&] {
        writeWhole(reportPath, std::to_string(window) + " " + std::to_string(owner) + " " + std::to_string(impostor)
                                   + " " + std::to_string(impostor != 0 ? ownerOf(display, impostor) : 0) + "\n");
    };
    writeReport();
    for (int look = 0; until != nullptr && look < 600 && !exists(until); ++look)
    {
        readKeys(display, withdrawn, keysFile, keys);
        pause50ms();
    }
    XSync(display, False);
    readKeys(display, withdrawn, keysFile, keys);
    owner = ownerOf(display, window);
    writeReport();
    if (FILE* answer = std::fopen(argv[1], "rb"))
    {
        char buffer[4096];
        size_t count = 0;
        while ((count = std::fread(buffer, 1, sizeof buffer, answer)) > 0)
            std::fwrite(buffer, 1, count, stdout);
        std::fclose(answer);
    }
    std::fflush(stdout);
    XCloseDisplay(display);
    return 0;
}
