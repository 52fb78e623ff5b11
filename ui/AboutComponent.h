#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The about box's content, 600 x 400: the about picture with the version and
// a legal notice over its lower strip. A click anywhere ends its dialog with
// 0. It sets no look and feel of its own.
class AboutComponent : public juce::Component
{
public:
    AboutComponent();

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;

    const juce::Label& getVersionLabel() const noexcept { return versionLabel; }
    const juce::Label& getLegalNoticeLabel() const noexcept { return legalNoticeLabel; }

private:
    juce::Label versionLabel { "new label" };
    juce::Label legalNoticeLabel { "new label" };
    juce::Image aboutPicture;
};
