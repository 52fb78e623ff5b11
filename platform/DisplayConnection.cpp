#include "platform/FrameworkX11Window.h"

#include "platform/DisplayConnection.h"
#include "platform/DisplayServerProbe.h"
#include "platform/OutsideText.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace platform
{
namespace
{
// Longer names are cut: a display name is a few characters, and the text
// must stay readable whatever the variable holds.
constexpr int maxShownCharacters = 100;

bool isControlCharacter(juce::juce_wchar character)
{
    return character < 0x20 || (character >= 0x7f && character <= 0x9f);
}

// The name as the user can read it on a terminal: a control character (an
// escape sequence's start, a newline) is shown as U+FFFD, like a broken
// byte, so that it neither acts on the terminal nor splits the message.
juce::String shownName(const char* bytes)
{
    const auto text = textFromOutsideBytes(bytes);
    juce::String shown;
    int count = 0;
    for (auto character = text.getCharPointer(); !character.isEmpty(); ++character)
    {
        if (count++ == maxShownCharacters)
            return shown + "...";
        shown += isControlCharacter(*character) ? juce::juce_wchar(0xfffd) : *character;
    }
    return shown;
}

// The line said when the display is lost, made beforehand so that saying it
// needs no allocation: the loss may come while another thread holds the
// allocator's lock.
std::string lostDisplayLine;
std::atomic<bool> displayOpening { false };

void sayDisplayLost()
{
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, lostDisplayLine.data(), lostDisplayLine.size());
}

// In place of the framework's handler of a broken connection, which only
// asks the message loop to stop, after which the X library ends the process
// without a word. Nothing is written on the way out: the display is gone,
// and the threads still run.
int endOnLostDisplay(::Display*)
{
    sayDisplayLost();
    ::_exit(1);
}

// The framework's handler is in place from before it opens the display
// until ours replaces it; an exit meanwhile is the X library's, for a lost
// connection, and ends the same way.
void sayDisplayLostWhileOpening()
{
    if (!displayOpening.load())
        return;
    sayDisplayLost();
    ::_exit(1);
}
} // namespace

DisplayOpening openFrameworkDisplay(const juce::String& applicationName)
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        return DisplayOpening::notOpened;
    // The X library would wait for a silent server without a bound.
    if (probeDisplayServer(name, displayAnswerTimeoutMs) == DisplayServerAnswer::silent)
        return DisplayOpening::silent;

    lostDisplayLine = (describeLostDisplay(name, applicationName) + "\n").toStdString();
    static const bool saidAtExit = std::atexit(sayDisplayLostWhileOpening) == 0;
    displayOpening.store(saidAtExit);
    auto* windowSystem = juce::XWindowSystem::getInstance();
    const bool opened = windowSystem->isX11Available() && windowSystem->getDisplay() != nullptr;
    if (opened)
        XSetIOErrorHandler(endOnLostDisplay);
    displayOpening.store(false);
    if (!opened)
        return DisplayOpening::notOpened;

    // The desktop asks the system whether dark mode is on and how its
    // screens are scaled by running a settings program through the
    // framework's child process, which allocates between fork and exec: a
    // lock held by another thread at the fork would hold the child for good.
    // Made now, while this is the only thread.
    juce::Desktop::getInstance();
    return DisplayOpening::opened;
}

juce::String describeUnopenedDisplay(const char* displayVariable, const juce::String& applicationName,
                                     DisplayOpening opening)
{
    // A server that is there and silent (frozen, or a stalled forwarding) is
    // told apart from a name that leads nowhere: the user acts differently.
    if (opening == DisplayOpening::silent && displayVariable != nullptr)
        return applicationName + ": the display \"" + shownName(displayVariable) + "\" did not answer within "
               + juce::String(displayAnswerTimeoutMs / 1000) + " seconds.";
    if (displayVariable == nullptr)
        return applicationName + ": no display could be opened, as DISPLAY is not set.";
    if (*displayVariable == '\0')
        return applicationName + ": no display could be opened, as DISPLAY is empty.";
    return applicationName + ": the display \"" + shownName(displayVariable) + "\" could not be opened.";
}

juce::String describeLostDisplay(const char* displayVariable, const juce::String& applicationName)
{
    return applicationName + ": the connection to the display \"" + shownName(displayVariable) + "\" was lost.";
}
} // namespace platform
