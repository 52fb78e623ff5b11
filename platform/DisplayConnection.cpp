#include "platform/FrameworkX11Window.h"

#include "platform/DisplayConnection.h"
#include "platform/OutsideText.h"

#include <cstdlib>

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
} // namespace

bool openFrameworkDisplay()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        return false;
    auto* windowSystem = juce::XWindowSystem::getInstance();
    return windowSystem->isX11Available() && windowSystem->getDisplay() != nullptr;
}

juce::String describeUnopenedDisplay(const char* displayVariable, const juce::String& applicationName)
{
    if (displayVariable == nullptr)
        return applicationName + ": no display could be opened, as DISPLAY is not set.";
    if (*displayVariable == '\0')
        return applicationName + ": no display could be opened, as DISPLAY is empty.";
    return applicationName + ": the display \"" + shownName(displayVariable) + "\" could not be opened.";
}
} // namespace platform
