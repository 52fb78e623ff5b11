// The least a window application of the same framework does before its
// window shows: the yardstick of the start-up benchmark.
#include <juce_gui_basics/juce_gui_basics.h>

class BareWindowApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Bare Window"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String&) override
    {
        window = std::make_unique<juce::DocumentWindow>("Bare Window", juce::Colours::lightgrey,
                                                        juce::DocumentWindow::allButtons, true);
        window->setUsingNativeTitleBar(true);
        window->setResizable(true, false);
        window->centreWithSize(840, 700);
        window->setVisible(true);
    }

    void shutdown() override { window.reset(); }

private:
    std::unique_ptr<juce::DocumentWindow> window;
};

START_JUCE_APPLICATION(BareWindowApplication)
