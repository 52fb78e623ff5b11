#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <dlfcn.h>

#include "platform/BrokenPipes.h"

// Every test run gets its own home and configuration folders, so no test can
// read or write the user's real preferences or preset store. A helper process
// that a test starts may be given the test's home instead (SZO_TEST_HOME), to
// see the same application folder, as the application does after a restart;
// that home then belongs to the test and stays.
static bool useHomeOfTheStartingTest()
{
    const char* home = std::getenv("SZO_TEST_HOME");
    if (home == nullptr || *home != '/')
        return false;
    setenv("HOME", home, 1);
    setenv("XDG_CONFIG_HOME", (juce::String(home) + "/.config").toRawUTF8(), 1);
    return true;
}

static void isolateUserFolders()
{
    char pattern[] = "/tmp/szo-test-home-XXXXXX";
    if (const char* folder = mkdtemp(pattern))
    {
        const juce::String home(folder);
        setenv("HOME", home.toRawUTF8(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").toRawUTF8(), 1);
    }
}

// The framework treats the process as a standalone application only when an
// application factory is set. The real application is one, and only then
// does the framework ignore the X server's errors; a bare X server without a
// window manager lacks some atoms the framework uses, and the default X
// error handler would end the process at the first window.
static juce::JUCEApplicationBase* createNoApplication()
{
    return nullptr;
}

// The framework loads the X libraries when it needs a display and unloads
// them at shut-down. Memory those libraries still hold then looks leaked to
// the leak checker, which can no longer see their globals. Holding one more
// reference keeps them loaded until the process ends.
static void keepXLibrariesLoaded()
{
    for (const char* library : { "libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXinerama.so.1",
                                 "libXrandr.so.2" })
        dlopen(library, RTLD_LAZY);
}

int main(int argc, char** argv)
{
    // As the application does.
    platform::keepBrokenPipesFromEndingTheProcess();
    keepXLibrariesLoaded();
    const bool homeOfAnotherRun = useHomeOfTheStartingTest();
    if (!homeOfAnotherRun)
        isolateUserFolders();
    juce::JUCEApplicationBase::createInstance = &createNoApplication;
    testing::InitGoogleTest(&argc, argv);

    juce::ScopedJuceInitialiser_GUI juce;
    const int result = RUN_ALL_TESTS();
    // As the application does at shut-down (a test may end while a drag
    // image still fades out): the framework deletes its display connection
    // before the fade's window, which then crashes the process.
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations(false);
    juce::DeletedAtShutdown::deleteAll();

    if (const char* home = std::getenv("HOME"); home != nullptr && !homeOfAnotherRun)
    {
        // By bytes: the framework's listing leaves out names that are not
        // well-formed UTF-8, which some tests make.
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    return result;
}
