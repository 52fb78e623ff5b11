#pragma once

#include <juce_core/juce_core.h>

#include "support/OwnedProcess.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport
{
// A display server the test starts itself, with a screen of the size it
// asks for, and on it the window manager that runs on the test's display
// (openbox, or the tests' stand-in that places frames late) unless asked
// for none, so that a program started there meets a screen other than the
// test display's. Both processes are ended when this goes, or when the test
// process dies.
class SecondDisplay
{
public:
    enum class WindowManager
    {
        asOnTheTestDisplay,
        none
    };

    SecondDisplay(int screenWidth, int screenHeight, WindowManager windowManager = WindowManager::asOnTheTestDisplay);
    ~SecondDisplay();

    // Ends the display server now: its clients lose their connections.
    void endServer();

    // The display server and its window manager run.
    bool isReady() const noexcept { return ready; }
    // Why not, when not.
    juce::String getProblem() const { return problem; }
    // Its name, as DISPLAY takes it (":7").
    std::string getName() const { return name; }

private:
    bool startServer(int screenWidth, int screenHeight);
    bool startWindowManager(const std::vector<std::string>& commandLine);

    std::unique_ptr<OwnedProcess> server;
    std::unique_ptr<OwnedProcess> windowManager;
    std::string name;
    bool ready = false;
    juce::String problem;

    JUCE_DECLARE_NON_COPYABLE(SecondDisplay)
};
} // namespace testsupport
