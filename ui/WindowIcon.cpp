#include "ui/WindowIcon.h"

namespace ui
{
void showIconToWindowManager(juce::Component& window, const juce::Image& icon)
{
    auto* peer = window.getPeer();
    if (peer == nullptr || !icon.isValid())
        return;
    // The whole picture goes to the display server, a word per pixel.
    if (icon.getWidth() > windowManagerIconSize || icon.getHeight() > windowManagerIconSize)
        peer->setIcon(icon.rescaled(windowManagerIconSize, windowManagerIconSize, juce::Graphics::highResamplingQuality));
    else
        peer->setIcon(icon);
}
} // namespace ui
