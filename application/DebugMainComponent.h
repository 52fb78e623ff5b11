#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The debug window's content: 600 x 400 pixels of white.
class DebugMainComponent : public juce::Component
{
public:
    static constexpr int width = 600;
    static constexpr int height = 400;

    DebugMainComponent();
    ~DebugMainComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
};
