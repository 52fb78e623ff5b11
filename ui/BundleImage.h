#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui
{
// The program's pictures, PNG files among the bundle resources.
extern const juce::String buttonFaceImageName;    // "ButtonFace": a 160 x 48 dark bar
extern const juce::String buttonFaceLitImageName; // "ButtonFaceLit": the same bar lit red

// The picture name.png from the bundle resources; an invalid image when it
// is missing, too large or not a readable picture.
juce::Image loadBundleImage(const juce::String& name);
} // namespace ui
